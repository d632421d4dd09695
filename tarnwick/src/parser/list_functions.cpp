/*
 * Parses a source as C++ and lists its definitions by position, giving an empty list when parsing
 * or allocation fails.
 */
#include "tarnwick/functions.h"

#include <new>

#include "parser/function_definitions.h"
#include "parser/grammar.h"
#include "parser/syntax_tree.h"

namespace tarnwick {

std::vector<FunctionInfo> list_functions(std::string_view source) try {
  auto tree = parse_syntax(tree_sitter_cpp(), source);
  if (!tree) return {};
  std::vector<FunctionInfo> functions;
  // Just the info is kept: the nodes refer into the tree, which is freed on return.
  for (FoundDefinition& found : find_definitions(ts_tree_root_node(tree->get()), source))
    functions.push_back(std::move(found.info));
  return functions;
} catch (const std::bad_alloc&) {
  return {};  // not even the list fits
}

}  // namespace tarnwick
