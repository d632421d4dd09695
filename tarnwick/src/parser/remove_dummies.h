// The clean-up of a freshly translated statement tree.
#pragma once

#include <vector>

#include "ast.h"
#include "tarnwick/convert.h"

namespace tarnwick {

// Removes every Dummy child from every Compound under `root` (`root` included), keeping the
// order of the rest. A Dummy that is a branch or a loop body stays. Returns the statements
// the removed placeholders stood for (see left_out_of), in source order. Safe at any depth.
std::vector<LeftOut> remove_dummies(AstNode& root);

}  // namespace tarnwick
