// The step of the clean-up that takes a junction or an empty box out of the flow.
#pragma once

#include <cstdint>
#include <expected>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Picks the nodes one phase of the clean-up bypasses. It takes the view by reference, as the
// callers hold it in memory and a picker reads one field of it.
using NodePicker = bool (*)(const NodeView&);

// True for the auxiliary junctions the builder adds.
inline bool is_junction(const NodeView& node) {
  return node.kind == GraphNodeType::Kind::Dummy;
}
// True for a statement box without text (a for-loop's missing initializer or update).
inline bool is_empty_box(const NodeView& node) {
  return node.kind == GraphNodeType::Kind::Node && node.text().empty();
}

// Re-links every predecessor of `node` (incoming list order, edge kinds kept) to its single
// successor, then removes `node`. Fails with UnexpectedOutgoingEdge, carrying a copy of the
// unchanged graph, when `node` has no successor or more than one (parallel edges count).
// `relinked`, when given, grows by the number of edges re-linked.
std::expected<void, ConversionError> bypass(Graph& graph, NodeIndex node,
                                            std::uint64_t* relinked = nullptr);

}  // namespace tarnwick
