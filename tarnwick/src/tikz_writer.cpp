#include "tikz_writer.h"

#include <algorithm>
#include <array>

#include "control_chars.h"
#include "graph_lines.h"

namespace tarnwick {

const std::string_view TIKZ_PREAMBLE = R"(
\documentclass[tikz,border=10pt]{standalone}
\usepackage{ctex}
\usetikzlibrary{graphdrawing}
\usetikzlibrary{shapes}
\usepackage{spverbatim}
\usepackage{varwidth}
\usetikzlibrary{graphs}
\usegdlibrary{layered}
\usepackage[T1]{fontenc}% NOT OT1!
\usepackage{lmodern}% Latin Modern fonts,
  % a modern variant of Computer Modern fonts
\let\ttdefault\rmdefault
\tikzstyle{block} = [%
   draw,thick,fill=blue!0,
   inner sep=0.3cm,
   text centered, minimum height=1em,
   execute at begin node={\begin{varwidth}{8em}},
   execute at end node={\end{varwidth}}]
\begin{document}
\tikz [layered layout, sibling distance=3cm] {
  )";

const std::string_view TIKZ_CLOSING = "\n}\n\\end{document}\n  ";

namespace {

// Delimiters of a verbatim argument: the dollar sign first, then punctuation that ends no
// \verb early (no letter, blank or star, nothing that opens a group).
constexpr std::string_view kDelimiters = "$|!+@=/:;?.,'\"-<>()[]`";

// Appends \spverb<d><piece><d>. TeX ends the argument at a line break and refuses other
// control characters, so each line break (LF, CR LF or CR) and each control character but the
// tab is written as one blank.
void append_piece(std::string& out, std::string_view piece, char delimiter) {
  out += "\\spverb";
  out += delimiter;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto c = static_cast<unsigned char>(piece[i]);
    if (c == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n') continue;
    out += c == '\n' || c == '\r' || is_stray_control(c) ? ' ' : piece[i];
  }
  out += delimiter;
}

// The verbatim setting of a text. Each piece is the longest start of what is left that lacks
// some delimiter, so a text holding every delimiter still compiles.
void append_verbatim(std::string& out, std::string_view text) {
  do {
    std::array<std::size_t, kDelimiters.size()> first;
    for (std::size_t d = 0; d < kDelimiters.size(); ++d) {
      first[d] = text.find(kDelimiters[d]);
      if (first[d] == std::string_view::npos) return append_piece(out, text, kDelimiters[d]);
    }
    const std::size_t d = std::max_element(first.begin(), first.end()) - first.begin();
    append_piece(out, text.substr(0, first[d]), kDelimiters[d]);
    text.remove_prefix(first[d]);
  } while (true);
}

void append_node_line(std::string& out, NodeIndex i, NodeView node) {
  using Kind = GraphNodeType::Kind;
  out += "\\node[draw] (D";
  append_index(out, i);
  switch (node.kind) {
    case Kind::Begin:
      out += ") [rounded rectangle, block] { Begin };\n";
      return;
    case Kind::End:
      out += ") [rounded rectangle, block] { End };\n";
      return;
    case Kind::Node:
      out += ") [rectangle, block] { ";
      break;
    case Kind::Choice:
      out += ") [diamond, aspect=2, block] { ";
      break;
    case Kind::Dummy:  // refused before any line is written
      return;
  }
  append_verbatim(out, node.text());
  out += " };\n";
}

void append_edge_line(std::string& out, const GraphEdge& edge) {
  out += "\\draw (D";
  append_index(out, edge.source);
  if (edge.type.kind == EdgeType::Kind::Normal)
    out += ") edge[->] (D";
  else
    out += edge.type.flag ? ") edge[->, below] node { Y } (D" : ") edge[->, below] node { N } (D";
  append_index(out, edge.target);
  out += ");\n";
}

}  // namespace

std::expected<std::string, ConversionError> write_tikz(const Graph& graph) {
  std::string out;
  out.reserve(TIKZ_PREAMBLE.size());
  out += TIKZ_PREAMBLE;
  auto text = append_graph_lines(graph, std::move(out), append_node_line, append_edge_line);
  if (text) *text += TIKZ_CLOSING;
  return text;
}

std::string tikz_verbatim(std::string_view text) {
  std::string out;
  append_verbatim(out, text);
  return out;
}

}  // namespace tarnwick
