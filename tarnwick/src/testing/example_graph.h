// Test helper: the if/else example, its flow graph as the clean-up leaves it (with its vacant
// slots) and the texts the writers make of it.
#pragma once

#include <string_view>

#include "testing/slot_graph.h"

namespace tarnwick::testing {

inline constexpr std::string_view kIfElseSource =
    "int main() { if (a > b) x = a; else x = b; return x; }";

// Its DOT text after the header line (and, with polyline edges, the splines line).
inline constexpr std::string_view kIfElseDotBody =
    "D0 [shape=box, style=rounded, label=\"begin\"];\n"
    "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
    "D4 [shape=diamond, label=\"(a > b)?\"];\n"
    "D7 [shape=box, label=\"x = a;\"];\n"
    "D9 [shape=box, label=\"x = b;\"];\n"
    "D11 [shape=box, label=\"return x;\"];\n"
    "D9 -> D11;\n"
    "D4:s -> D7:n [xlabel=Y];\n"
    "D7 -> D11;\n"
    "D4:e -> D9:n [xlabel=N];\n"
    "D11 -> D1;\n"
    "D0 -> D4;\n"
    "}\n";

// Its TikZ node and edge lines, between the fixed preamble and closing.
inline constexpr std::string_view kIfElseTikzLines =
    "\\node[draw] (D0) [rounded rectangle, block] { Begin };\n"
    "\\node[draw] (D1) [rounded rectangle, block] { End };\n"
    "\\node[draw] (D4) [diamond, aspect=2, block] { \\spverb$(a > b)$ };\n"
    "\\node[draw] (D7) [rectangle, block] { \\spverb$x = a;$ };\n"
    "\\node[draw] (D9) [rectangle, block] { \\spverb$x = b;$ };\n"
    "\\node[draw] (D11) [rectangle, block] { \\spverb$return x;$ };\n"
    "\\draw (D9) edge[->] (D11);\n"
    "\\draw (D4) edge[->, below] node { Y } (D7);\n"
    "\\draw (D7) edge[->] (D11);\n"
    "\\draw (D4) edge[->, below] node { N } (D9);\n"
    "\\draw (D11) edge[->] (D1);\n"
    "\\draw (D0) edge[->] (D4);\n";

inline Graph if_else_example_graph() {
  using N = GraphNodeType;
  const auto normal = EdgeType::normal();
  return slot_graph({N::begin(),
                     N::end(),
                     {},
                     {},
                     N::choice("(a > b)"),
                     {},
                     {},
                     N::node("x = a;"),
                     {},
                     N::node("x = b;"),
                     {},
                     N::node("return x;")},
                    {{},
                     {},
                     GraphEdge{9, 11, normal},
                     GraphEdge{4, 7, EdgeType::branch(true)},
                     GraphEdge{7, 11, normal},
                     GraphEdge{4, 9, EdgeType::branch(false)},
                     {},
                     {},
                     {},
                     {},
                     GraphEdge{11, 1, normal},
                     GraphEdge{0, 4, normal}});
}

// Begin in slot 0 and End in slot 1, joined by one edge.
inline Graph begin_end_graph() {
  return slot_graph({GraphNodeType::begin(), GraphNodeType::end()},
                    {GraphEdge{0, 1, EdgeType::normal()}});
}

}  // namespace tarnwick::testing
