// How big the builder's graph of a statement tree gets, so that its slot arrays are allocated
// once: growing them by doubling would copy every slot several times and, at its peak, hold
// the old and the new array at once.
#pragma once

#include <cstdint>

#include "ast.h"

namespace tarnwick {

struct GraphSize {
  std::uint64_t nodes = 0;
  std::uint64_t edges = 0;
};

// At least the nodes and edges that build_graph() adds for `root` (Begin and End included);
// exact unless goto labels repeat. Walks the tree without recursion.
GraphSize builder_graph_size(const AstNode& root);

}  // namespace tarnwick
