// The frame both writers share: one pass over the node slots, one over the edge slots.
#pragma once

#include <charconv>
#include <expected>
#include <memory>
#include <string>
#include <utility>

#include "error_payload.h"
#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Appends the decimal digits of `index` to `out`.
inline void append_index(std::string& out, std::uint32_t index) {
  char digits[10];
  auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  out.append(digits, end);
}

// Appends node_line(out, i, node) for every occupied node slot and then edge_line(out, edge)
// for every occupied edge slot, both in ascending slot order, to `out` and returns it. A Dummy
// node fails with UnexpectedDummyGraphNode carrying a copy of the whole graph; what was
// written is discarded.
template <class NodeLine, class EdgeLine>
std::expected<std::string, ConversionError> append_graph_lines(const Graph& graph, std::string out,
                                                               NodeLine node_line,
                                                               EdgeLine edge_line) {
  // A junction stops the writing; the pass over the slots goes on, a check of each kind, as
  // it hands each node over in registers.
  bool junction_left = false;
  graph.for_each_node([&](NodeIndex i, NodeView node) {
    junction_left = junction_left || node.kind == GraphNodeType::Kind::Dummy;
    if (!junction_left) node_line(out, i, node);
  });
  if (junction_left)
    return std::unexpected(
        make_error(error::UnexpectedDummyGraphNode{std::make_shared<const Graph>(graph)}));
  graph.for_each_edge([&](EdgeIndex, const GraphEdge& edge) { edge_line(out, edge); });
  return out;
}

}  // namespace tarnwick
