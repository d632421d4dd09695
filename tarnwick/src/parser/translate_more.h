// Translating the statements that only Coverage::All charts: range-based for, try/catch,
// attributed statements and preprocessor conditionals. Nested statements go through
// translate_statement. Each fails with ChildNotFound when a part it needs is missing, with
// NodeTextNotUtf8 for a text that is not UTF-8, or with the error of a nested statement.
#pragma once

#include <tree_sitter/api.h>

#include <string_view>

#include "parser/translate_statement.h"

namespace tarnwick {

// A RangeFor whose head is the source from "for" to the ")" before the body.
Translation translate_range_for(TSNode node, std::string_view source, Coverage coverage);
// A Try: the try block, then each catch clause with its text up to the ")" of its parameters.
Translation translate_try(TSNode node, std::string_view source, Coverage coverage);
// The statement the attributes stand before, as if they were not there.
Translation translate_attributed(TSNode node, std::string_view source, Coverage coverage);
// An If whose condition is the directive with its condition (`#ifdef DEBUG`, `#elif X > 1`),
// whose consequence is a Compound of the branch's statements, and whose alternative is the
// next #elif (an If again) or the #else branch (a Compound), or absent.
Translation translate_preproc_conditional(TSNode node, std::string_view source, Coverage coverage);

}  // namespace tarnwick
