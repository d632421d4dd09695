// Getting tree-sitter's syntax tree of a source text.
#pragma once

#include <expected>
#include <string_view>

#include "parser/ts_handles.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The syntax tree of all of `source`, read as UTF-8 with `language`. Fails with GrammarRejected,
// carrying the language's version, when the runtime refuses it (it accepts versions 13 and 14),
// with ParseFailed when tree-sitter returns no tree or the source is too long for it (4 GiB and
// more), and with OutOfMemory. Syntax errors are part of the tree. The tree keeps no reference to
// `source`; `language` must outlive it.
std::expected<TreePtr, ConversionError> parse_syntax(const TSLanguage* language,
                                                     std::string_view source);

}  // namespace tarnwick
