// Translating the control statements: if, while, do, for and switch. Nested statements go
// through translate_statement. Each fails with ChildNotFound when a part it needs is missing,
// with NodeTextNotUtf8 for a text that is not UTF-8, or with the error of a nested statement.
#pragma once

#include <tree_sitter/api.h>

#include <string_view>

#include "parser/translate_statement.h"

namespace tarnwick {

// An If; the condition keeps its parentheses, an else-if is the alternative.
Translation translate_if(TSNode node, std::string_view source, Coverage coverage);
// A While or a DoWhile; the condition keeps its parentheses.
Translation translate_while(TSNode node, std::string_view source, Coverage coverage);
Translation translate_do(TSNode node, std::string_view source, Coverage coverage);
// A For: initializer "" and condition "true" when absent, update "" when absent; the body is
// the statement's last child. Never fails for a missing part.
Translation translate_for(TSNode node, std::string_view source, Coverage coverage);
// A Switch whose body is one Compound of the statements of all case groups; the first
// statement of each group carries the values of the groups that reach it.
Translation translate_switch(TSNode node, std::string_view source, Coverage coverage);

}  // namespace tarnwick
