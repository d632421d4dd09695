#include "graph/bypass.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "error_payload.h"

namespace tarnwick {

std::expected<void, ConversionError> bypass(Graph& graph, NodeIndex node, std::uint64_t* relinked) {
  // Nearly every node has exactly one successor: that one is found without a list.
  std::uint32_t successor_count = 0;
  NodeIndex successor = Graph::kNone;
  graph.for_each_outgoing(node, [&](EdgeIndex, const GraphEdge& e) {
    ++successor_count;
    successor = e.target;
  });
  if (successor_count != 1) {
    std::vector<NodeIndex> successors;
    graph.for_each_outgoing(node,
                            [&](EdgeIndex, const GraphEdge& e) { successors.push_back(e.target); });
    return std::unexpected(make_error(error::UnexpectedOutgoingEdge{
        node, std::move(successors), std::make_shared<const Graph>(graph)}));
  }
  if (successor == node) {
    // A node that leads to itself gains incoming edges here, so they are listed first.
    std::vector<std::pair<NodeIndex, EdgeType>> incoming;
    graph.for_each_incoming(
        node, [&](EdgeIndex, const GraphEdge& e) { incoming.emplace_back(e.source, e.type); });
    for (const auto& [source, type] : incoming) graph.add_edge(source, successor, type);
    if (relinked) *relinked += incoming.size();
  } else {
    // New edges go into other nodes' lists; the node's own incoming list stays as it is.
    std::uint64_t added = 0;
    graph.for_each_incoming(node, [&](EdgeIndex, const GraphEdge& e) {
      graph.add_edge(e.source, successor, e.type);
      ++added;
    });
    if (relinked) *relinked += added;
  }
  graph.remove_node(node);
  return {};
}

}  // namespace tarnwick
