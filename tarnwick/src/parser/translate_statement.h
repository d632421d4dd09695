// Translating syntax nodes in statement position into statement tree nodes.
#pragma once

#include <tree_sitter/api.h>

#include <expected>
#include <string_view>

#include "ast.h"
#include "parser/ts_handles.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Which statements the parser translates: the kinds the chart has always shown (everything else
// becomes a Dummy), or all of them.
enum class Coverage { Basic, All };

// A translated statement, or the first error met inside it.
using Translation = std::expected<AstRef, ConversionError>;

// Translates the statement `node` of `source` (the text it was parsed from): blocks and labeled
// statements here, everything else through dispatch_statement, and a kind it does not translate
// becomes a Dummy. Safe at any nesting depth. Fails with ChildNotFound or NodeTextNotUtf8.
Translation translate_statement(TSNode node, std::string_view source, Coverage coverage);

// Translates the statements of a block from the child `cursor` stands on to the last one it may
// walk, appending them to `children` (anonymous tokens left out); stops at the first error.
std::expected<void, ConversionError> translate_block_items(ChildCursor& cursor,
                                                           std::string_view source,
                                                           Coverage coverage, AstRefs& children);

// Translates `node` by its kind; fails with GarbageToken for a kind it does not translate.
Translation dispatch_statement(TSNode node, std::string_view source, Coverage coverage);

// The Goto of a goto statement; ChildNotFound without a label, NodeTextNotUtf8.
Translation translate_goto(TSNode node, std::string_view source);

}  // namespace tarnwick
