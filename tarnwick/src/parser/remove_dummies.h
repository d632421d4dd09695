// The clean-up of a freshly translated statement tree.
#pragma once

#include "ast.h"

namespace tarnwick {

// Removes every Dummy child from every Compound under `root` (`root` included), keeping the
// order of the rest. A Dummy that is a branch or a loop body stays. Safe at any depth.
void remove_dummies(AstNode& root);

}  // namespace tarnwick
