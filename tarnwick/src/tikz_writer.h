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

// Returns `text` set verbatim for a node: line feeds become blanks, and the text is wrapped
// as \spverb$...$, or with the first delimiter of a fixed list that the text lacks when it
// holds a dollar sign. A text holding every delimiter is split into several \spverb pieces.
std::string tikz_verbatim(std::string_view text);

}  // namespace tarnwick
