// Getting tree-sitter's syntax tree of a source text.
#pragma once

#include <expected>
#include <string_view>

#include "parser/ts_handles.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// A new parser set to `language`, or GrammarRejected carrying the language's version when the
// runtime refuses it (it accepts versions 13 and 14).
std::expected<ParserPtr, ConversionError> make_parser(const TSLanguage* language);

// The syntax tree of all of `source`, read as UTF-8, or ParseFailed when tree-sitter returns
// none or the source is too long for it (4 GiB and more). Syntax errors are part of the tree.
// The tree keeps no reference to `source`.
std::expected<TreePtr, ConversionError> parse_syntax(TSParser& parser, std::string_view source);

}  // namespace tarnwick
