// Test helper: the flow graph of `int main() { if (a > b) x = a; else x = b; return x; }`
// as the clean-up leaves it, with its vacant slots.
#pragma once

#include "testing/slot_graph.h"

namespace tarnwick::testing {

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
