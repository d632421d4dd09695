// Finding every function definition of a syntax tree: what the outline lists, and what charting
// by position looks up.
#pragma once

#include <tree_sitter/api.h>

#include <string_view>
#include <vector>

#include "tarnwick/functions.h"

namespace tarnwick {

struct FoundDefinition {
  FunctionInfo info;
  TSNode head;  // where the begin box's text starts: the function_definition node, or the first
                // of a K&R definition's siblings (its head, parameter declarations and body)
  TSNode body;  // the node whose statements a chart shows
};

// The definitions under `root` (parsed from `source`), sorted by where they begin, as
// list_functions describes them. Walks with a cursor, so any depth is safe.
std::vector<FoundDefinition> find_definitions(TSNode root, std::string_view source);

}  // namespace tarnwick
