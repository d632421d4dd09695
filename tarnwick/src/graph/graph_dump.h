// The generic listing of a flow graph in DOT syntax that the graph error kinds print.
#pragma once

#include <string>

#include "graph/graph.h"

namespace tarnwick {

// Returns the listing: "digraph {", one line per occupied node slot, one per occupied edge
// slot, "}"; every line ends with a line feed.
std::string graph_dump(const Graph& graph);

// Returns the index form of a node index, e.g. "NodeIndex(4)".
std::string index_form(NodeIndex index);

}  // namespace tarnwick
