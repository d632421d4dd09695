// Where tree-sitter had to recover from a syntax error.
#pragma once

#include <tree_sitter/api.h>

#include <optional>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The first syntax error inside `node`, in source order: the bytes of an ERROR node, or the
// empty range where the grammar supplied a MISSING token. Nothing when `node` has none. Walks only
// the children that hold an error, so a node without one costs a single check.
std::optional<DiagnosticSpan> first_syntax_error(TSNode node);

}  // namespace tarnwick
