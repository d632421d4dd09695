// The clean-up's bypass steps with in-lists held as sequences, so that moving a junction's whole
// in-list to its successor costs O(log n) however long the list is.
#pragma once

#include <expected>
#include <span>

#include "graph/bypass.h"
#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Does what calling bypass() on each node in turn does: every node that phases[0] picks from
// index `first` up in ascending order, then every node each later phase picks, from index 0 up.
// The graph left behind is the same slot for slot, list for list (free slots included). At the
// first node that does not have exactly one successor, the graph is handed back as the earlier
// steps left it and bypass() on that node gives the error, so it is exactly the error the steps
// one by one give.
std::expected<void, ConversionError> bypass_all_lazily(Graph& graph,
                                                       std::span<const NodePicker> phases,
                                                       NodeIndex first);

}  // namespace tarnwick
