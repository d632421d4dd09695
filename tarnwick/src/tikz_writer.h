// The TikZ writer: a flow graph as a standalone LaTeX document laid out by TikZ.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The fixed text before the node lines (624 bytes) and after the edge lines (20 bytes).
extern const std::string_view TIKZ_PREAMBLE;
extern const std::string_view TIKZ_CLOSING;

// Returns the LaTeX document drawing `graph`: TIKZ_PREAMBLE, one \node line per occupied node
// slot, one \draw line per occupied edge slot, TIKZ_CLOSING. Fails with
// UnexpectedDummyGraphNode when a junction is left. The graph is only read.
std::expected<std::string, ConversionError> write_tikz(const Graph& graph);

// Returns `text` set verbatim for a node: \spverb$...$, or, when the text holds a dollar
// sign, the first delimiter of a fixed list that it lacks; a text holding every delimiter is
// split into several \spverb pieces. Line breaks and control characters other than tabs
// become blanks, so the text stays on its node's line; nothing else is escaped.
std::string tikz_verbatim(std::string_view text);

}  // namespace tarnwick
