// Source parsing: the statement tree of one function of a C or C++ source.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "ast.h"
#include "parser/translate_statement.h"
#include "tarnwick/conversion_error.h"
#include "tarnwick/convert.h"

namespace tarnwick {

// A function body's statement tree, and the statements it leaves out (in source order).
struct ParsedFunction {
  AstRef body;
  std::vector<LeftOut> left_out;
  SourceRange head;           // from the definition's start to its body, blanks after it left out
  SourceRange closing_brace;  // empty, at the body's end, when the grammar had to supply it
  std::optional<DiagnosticSpan> syntax_error;  // the first one in the function's definition
};

// Parses `source` with the C++ grammar and returns the statement tree of the body of the first
// function named `target` ("main" when absent), after placeholders were dropped from its
// blocks; `coverage` says which statements are translated. Syntax errors are not failures. Fails
// with GrammarRejected, ParseFailed, ChildNotFound, DeclaratorNotFound, NodeTextNotUtf8 or
// TargetFunctionNotFound. `source` is only borrowed; the tree is the caller's.
std::expected<ParsedFunction, ConversionError> parse_function(
    std::string_view source, std::optional<std::string_view> target, Coverage coverage);

// The statement tree only, with Coverage::Basic.
std::expected<AstRef, ConversionError> parse(std::string_view source,
                                             std::optional<std::string_view> target);

// parse_function for the function that list_functions lists as beginning at byte
// `definition_begin`; fails with NoFunctionAtPosition in place of TargetFunctionNotFound, and
// never with ChildNotFound or DeclaratorNotFound for a definition other than the one charted.
std::expected<ParsedFunction, ConversionError> parse_at(std::string_view source,
                                                        std::size_t definition_begin,
                                                        Coverage coverage);

// The statement tree of the function body `body` of a tree parsed from `source`, after
// placeholders were dropped from its blocks, and the statements it leaves out. `head` is the
// definition's node, or the first of a K&R definition's siblings (FoundDefinition::head).
std::expected<ParsedFunction, ConversionError> parse_body(TSNode head, TSNode body,
                                                          std::string_view source,
                                                          Coverage coverage);

}  // namespace tarnwick
