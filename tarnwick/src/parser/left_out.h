// What the chart says about the placeholders the parser leaves for untranslated syntax nodes.
#pragma once

#include <optional>

#include "ast.h"
#include "tarnwick/convert.h"

namespace tarnwick {

// The left-out statement that the placeholder `dummy` (a Dummy) stands for, or nothing when
// it stands for something that is not a statement: an anonymous token (a brace), a comment, a
// syntax error (ERROR) or a preprocessor directive other than a conditional. The rest of a
// switch body is listed whatever it starts with.
std::optional<LeftOut> left_out_of(const AstNode& dummy);

}  // namespace tarnwick
