// The clean-up of a freshly built flow graph.
#pragma once

#include <cstdint>
#include <expected>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Removes, in this order: the junctions that nothing leads to (again and again, lowest index
// first, until every junction left is reached); every other junction, lowest index first,
// re-linking its predecessors to its single successor; then every empty box the same way.
// No node is added. Fails with UnexpectedOutgoingEdge at the first junction or empty box that
// does not have exactly one successor; the graph is then half cleaned and only fit to discard.
std::expected<void, ConversionError> clean_up(Graph& graph);

// The same, with the number of edges re-linked one by one before the rest is re-linked in bulk
// (same result either way); clean_up() picks a bound linear in the graph's size. For tests.
std::expected<void, ConversionError> clean_up(Graph& graph, std::uint64_t eager_edges);

}  // namespace tarnwick
