// The Mermaid writer: a flow graph as Mermaid flowchart text, which Markdown on code-hosting
// sites renders in place.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Returns "flowchart TD", one node line per occupied node slot ("D<slot>" with the DOT text's
// label: rounded terminals, boxes, diamonds) and one edge line per occupied edge slot, Y and N
// on a decision's exits; the same nodes and edges as the DOT text, in the same order. Fails
// with UnexpectedDummyGraphNode when a junction is left. The graph is only read.
std::expected<std::string, ConversionError> write_mermaid(const Graph& graph);

// Returns `text` fit to stand between the double quotes of a Mermaid label so that it is shown
// as written: the characters Mermaid or HTML would read (`"`, `#`, `<`, `>`, `&`, `\`) become
// entity codes, each line break (LF, CR LF or CR) a <br> and each other control character but the tab
// a blank.
std::string escape_mermaid_label(std::string_view text);

}  // namespace tarnwick
