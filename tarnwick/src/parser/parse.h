// Source parsing: the statement tree of one function of a C or C++ source.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "ast.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Parses `source` with the C++ grammar and returns the statement tree of the body of the first
// function named `target` ("main" when absent), after placeholders were dropped from its
// blocks. Syntax errors are not failures. Fails with GrammarRejected, ParseFailed,
// ChildNotFound, DeclaratorNotFound, NodeTextNotUtf8 or TargetFunctionNotFound. `source` is
// only borrowed; the tree is the caller's.
std::expected<AstRef, ConversionError> parse(std::string_view source,
                                             std::optional<std::string_view> target);

}  // namespace tarnwick
