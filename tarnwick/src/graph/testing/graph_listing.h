// Test helper: flow graphs written out line by line, for comparing with expected ones.
#pragma once

#include <string>
#include <vector>

#include "graph/graph.h"

namespace tarnwick::testing {

// One entry per occupied node slot, ascending: "0 Begin", "2 Dummy", "7 Node x = a;",
// "4 Choice (a > b)".
std::vector<std::string> node_list(const Graph& graph);

// One entry per occupied edge slot, ascending: "SLOT: SOURCE -> TARGET", with " true" or
// " false" after a Branch edge.
std::vector<std::string> edge_list(const Graph& graph);

// The flow between texts, sorted: "a(); -> End", "(x) == 1 -true-> a();"; Begin and End stand
// by name, junctions as "Dummy".
std::vector<std::string> flow(const Graph& graph);

}  // namespace tarnwick::testing
