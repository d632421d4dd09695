// Source parsing: the statement tree of one function of a C or C++ source.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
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

// The same for the function that list_functions lists as beginning at byte `definition_begin`;
// fails with NoFunctionAtPosition in place of TargetFunctionNotFound, and never with
// ChildNotFound or DeclaratorNotFound for a definition other than the one charted.
std::expected<AstRef, ConversionError> parse_at(std::string_view source,
                                                std::size_t definition_begin);

// The statement tree of the function body `body` of a tree parsed from `source`, after
// placeholders were dropped from its blocks.
std::expected<AstRef, ConversionError> parse_body(TSNode body, std::string_view source);

}  // namespace tarnwick
