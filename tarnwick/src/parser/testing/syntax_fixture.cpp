/*
 * Parses a text once, on construction, and answers lookups from the text and tree it keeps.
 */
#include "parser/testing/syntax_fixture.h"

#include <cstdlib>

#include "parser/function_lookup.h"
#include "parser/grammar.h"
#include "parser/syntax_tree.h"

namespace tarnwick::testing {

namespace {
TreePtr parsed(std::string_view source) {
  auto tree = parse_syntax(tree_sitter_cpp(), source);
  if (!tree) std::abort();
  return std::move(*tree);
}
}  // namespace

// The tree is parsed from source_, not from the parameter, which has been moved from by then; this
// relies on source_ being declared before tree_.
SyntaxFixture::SyntaxFixture(std::string source)
    : source_(std::move(source)), tree_(parsed(source_)) {}

TSNode SyntaxFixture::first(std::string_view kind) const {
  return find_first_of_kind(root(), kind).value_or(TSNode{});
}

std::string_view SyntaxFixture::bytes(TSNode node) const {
  const std::uint32_t start = ts_node_start_byte(node);
  return std::string_view(source_).substr(start, ts_node_end_byte(node) - start);
}

}  // namespace tarnwick::testing
