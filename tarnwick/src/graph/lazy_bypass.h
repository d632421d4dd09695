// The clean-up's bypass steps with in-lists held as sequences, so that moving a junction's whole
// in-list to its successor costs O(log n) however long the list is.
#pragma once

#include <span>

#include "graph/bypass.h"
#include "graph/graph.h"

namespace tarnwick {

// Does what calling bypass() on each node in turn does: every node that phases[0] picks from
// index `first` up in ascending order, then every node each later phase picks, from index 0 up.
// The graph left behind is the same slot for slot, list for list (free slots included).
// Returns false, with the graph untouched, if a node to bypass does not have exactly one
// successor; the caller then redoes the steps with bypass() to get the exact error.
bool bypass_all_lazily(Graph& graph, std::span<const NodePicker> phases, NodeIndex first);

}  // namespace tarnwick
