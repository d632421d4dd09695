// Finding the function to chart among the definitions of a syntax tree.
#pragma once

#include <tree_sitter/api.h>

#include <expected>
#include <optional>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The first node of kind `kind` in a pre-order, depth-first walk of `node`'s subtree (`node`
// included), or nothing. Walks with a cursor, so any depth is safe.
std::optional<TSNode> find_first_of_kind(TSNode node, std::string_view kind);

// The body of the function to chart: each top-level item of `root` offers its first function
// definition as a candidate, and the first candidate whose declarator's first identifier is
// `name` (byte for byte) wins. Every candidate reached must have a body (else ChildNotFound) and
// a declarator (else DeclaratorNotFound); a name that is not UTF-8 fails with NodeTextNotUtf8.
// Fails with TargetFunctionNotFound when no candidate matches.
std::expected<TSNode, ConversionError> find_function_body(TSNode root, std::string_view source,
                                                          std::string_view name);

}  // namespace tarnwick
