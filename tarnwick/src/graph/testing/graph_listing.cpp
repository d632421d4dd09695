/*
 * Turns a graph into lines of text that tests can compare. The node and edge lists keep slot
 * numbers and slot order, so they pin down the exact layout, while flow drops the numbers and
 * sorts, so graphs that differ only in their slots give equal lines.
 */
#include "graph/testing/graph_listing.h"

#include <algorithm>

namespace tarnwick::testing {
namespace {

bool has_text(NodeView node) {
  return node.kind == GraphNodeType::Kind::Node || node.kind == GraphNodeType::Kind::Choice;
}

// The node's own text is read only for the kinds that has_text accepts; the others go by their
// kind name.
std::string text_of(NodeView node) {
  return std::string(has_text(node) ? node.text() : kind_name(node.kind));
}

}  // namespace

std::vector<std::string> node_list(const Graph& graph) {
  std::vector<std::string> lines;
  graph.for_each_node([&](NodeIndex i, NodeView node) {
    std::string line = std::to_string(i) + " " + std::string(kind_name(node.kind));
    if (has_text(node)) line.append(" ").append(node.text());
    lines.push_back(std::move(line));
  });
  return lines;
}

std::vector<std::string> edge_list(const Graph& graph) {
  std::vector<std::string> lines;
  graph.for_each_edge([&](EdgeIndex i, const GraphEdge& edge) {
    std::string line = std::to_string(i) + ": " + std::to_string(edge.source) + " -> " +
                       std::to_string(edge.target);
    if (edge.type.kind == EdgeType::Kind::Branch) line += edge.type.flag ? " true" : " false";
    lines.push_back(std::move(line));
  });
  return lines;
}

std::vector<std::string> flow(const Graph& graph) {
  std::vector<std::string> lines;
  graph.for_each_edge([&](EdgeIndex, const GraphEdge& edge) {
    std::string arrow = " -> ";
    if (edge.type.kind == EdgeType::Kind::Branch)
      arrow = edge.type.flag ? " -true-> " : " -false-> ";
    // Both ends are dereferenced, so every edge must join occupied node slots.
    lines.push_back(text_of(*graph.node(edge.source)) + arrow + text_of(*graph.node(edge.target)));
  });
  // Sorting keeps duplicates, so two edges between equal texts still count as two lines.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace tarnwick::testing
