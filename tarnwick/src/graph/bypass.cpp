#include "graph/bypass.h"

#include <memory>
#include <utility>
#include <vector>

#include "error_payload.h"

namespace tarnwick {

bool is_junction(const GraphNodeType& node) {
  return node.kind == GraphNodeType::Kind::Dummy;
}

bool is_empty_box(const GraphNodeType& node) {
  return node.kind == GraphNodeType::Kind::Node && node.text.empty();
}

std::expected<void, ConversionError> bypass(Graph& graph, NodeIndex node) {
  std::vector<NodeIndex> successors;
  graph.for_each_outgoing(node,
                          [&](EdgeIndex, const GraphEdge& e) { successors.push_back(e.target); });
  if (successors.size() != 1) {
    return std::unexpected(make_error(error::UnexpectedOutgoingEdge{
        node, std::move(successors), std::make_shared<const Graph>(graph)}));
  }
  // Listed before any edge is added: a node that leads to itself gains incoming edges here.
  std::vector<std::pair<NodeIndex, EdgeType>> incoming;
  graph.for_each_incoming(
      node, [&](EdgeIndex, const GraphEdge& e) { incoming.emplace_back(e.source, e.type); });
  for (const auto& [source, type] : incoming) graph.add_edge(source, successors.front(), type);
  graph.remove_node(node);
  return {};
}

}  // namespace tarnwick
