// Test helper: graphs with chosen slot layouts, as the clean-up leaves them.
#pragma once

#include <optional>
#include <vector>

#include "graph/graph.h"

namespace tarnwick::testing {

// Returns a graph whose node and edge slots hold exactly the given entries, an absent entry
// being a vacant slot. Every present edge must join two present nodes.
Graph slot_graph(const std::vector<std::optional<GraphNodeType>>& nodes,
                 const std::vector<std::optional<GraphEdge>>& edges);

// True when both graphs hold the same nodes and edges in the same slots.
bool same_slots(const Graph& a, const Graph& b);

}  // namespace tarnwick::testing
