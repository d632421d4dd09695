// Test helper: a statement tree written as indented text, one node a line, for comparing trees
// with expected strings.
#pragma once

#include <expected>
#include <string>

#include "ast.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick::testing {

// One line per node: the kind, its texts quoted (`"` `\` `\n` `\t` and other control bytes
// escaped), then ` @start..end` when `with_ranges`, then ` labels ["a", "b"]` when present
// (` labels ["a"@13, "b"@16]` with the labels' offsets when `with_ranges`);
// children follow, indented by two more spaces (an If's consequence before its alternative; a
// missing link as "null"). Lines end in "\n".
std::string print_ast(const AstNode& root, bool with_ranges = false);

// The printed tree, or "error: " followed by the error's message.
std::string print_result(const std::expected<AstRef, ConversionError>& result,
                         bool with_ranges = false);

}  // namespace tarnwick::testing
