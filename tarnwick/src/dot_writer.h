// The DOT writer: a flow graph as Graphviz DOT text.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Returns the DOT text of `graph`: node "D<slot>" per occupied node slot, then one line per
// occupied edge slot; `curly` false asks for polyline edges. Fails with
// UnexpectedDummyGraphNode when a junction is left. The graph is only read.
std::expected<std::string, ConversionError> write_dot(const Graph& graph, bool curly);

// Returns `text` fit to stand between the double quotes of a DOT label: every backslash and
// every double quote gets a backslash before it, each line break (CR LF, CR or LF) becomes a line
// feed, and control characters other than tabs become blanks. A text longer than 16,000 bytes comes as quoted pieces joined by
// `" + "`, never cut inside a character or an escape; nothing else changes.
std::string escape_dot_label(std::string_view text);

}  // namespace tarnwick
