/*
 * Turns source text into the statement tree of one function. parse_with is the shared path: it
 * builds the syntax tree, lets a callback pick a head and a body node, and passes them to
 * parse_body, which translates, strips placeholders and measures the ranges. parse_function picks
 * by name and parse_at by start byte; parse keeps just the tree from parse_function. Failures
 * travel up as the unexpected value, while a syntax error is stored in a successful result.
 */
#include "parser/parse.h"

#include <algorithm>
#include <cstdint>

#include "error_payload.h"
#include "parser/function_definitions.h"
#include "parser/function_lookup.h"
#include "parser/grammar.h"
#include "parser/remove_dummies.h"
#include "parser/syntax_error.h"
#include "parser/syntax_tree.h"
#include "parser/ts_handles.h"
#include "parser/translate_body.h"

namespace tarnwick {
namespace {

// A definition's head and body, as parse_body takes them.
struct Definition {
  TSNode head;
  TSNode body;
};

// Parses `source` and charts the definition that `find` picks from the syntax tree's root.
template <class Find>
std::expected<ParsedFunction, ConversionError> parse_with(std::string_view source,
                                                          Coverage coverage, Find find) {
  auto tree = parse_syntax(tree_sitter_cpp(), source);
  if (!tree) return std::unexpected(std::move(tree.error()));
  // The nodes found are handles into `tree`, usable only while it lives, so parse_body has to
  // finish before the tree is released at return.
  std::expected<Definition, ConversionError> found = find(ts_tree_root_node(tree->get()));
  if (!found) return std::unexpected(std::move(found.error()));
  return parse_body(found->head, found->body, source, coverage);
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

SourceRange head_of(TSNode head, TSNode body, std::string_view source) {
  const std::size_t body_start = ts_node_start_byte(body);
  std::size_t begin = ts_node_start_byte(head);
  // Walks back from the body over blanks: in `int main() {}` the body starts at 11 and byte 10 is
  // a space, so the head is [0, 10). A comment before the body stops the walk and stays in the
  // head.
  std::size_t end = body_start;
  while (end > begin && is_blank(source[end - 1])) --end;
  return {begin, end};
}

SourceRange closing_brace_of(TSNode body, std::string_view source) {
  const std::size_t end = ts_node_end_byte(body);
  if (end > ts_node_start_byte(body) && source[end - 1] == '}') return {end - 1, end};
  return {end, end};
}

// Whether `error` is the ";" the grammar makes up to end a K&R head, which it reads as a
// declaration: the source does not lack it.
bool ends_kr_head(TSNode head, DiagnosticSpan error) {
  const std::uint32_t count = ts_node_child_count(head);
  if (count == 0) return false;
  const TSNode last = ts_node_child(head, count - 1);
  // The error must be the made-up last child itself, empty and at its start. An error earlier in
  // the head is still reported.
  return ts_node_is_missing(last) && error.length == 0 && error.offset == ts_node_start_byte(last);
}

// The first syntax error of the definition from `head` to `body`.
std::optional<DiagnosticSpan> definition_syntax_error(TSNode head, TSNode body) {
  // An ordinary definition is one node that contains its body, so one search covers it. Otherwise
  // head and body are siblings, searched in source order with whatever stands between them.
  if (ts_node_eq(head, ts_node_parent(body))) return first_syntax_error(head);
  for (TSNode node = head; !ts_node_is_null(node); node = ts_node_next_sibling(node)) {
    const auto error = first_syntax_error(node);
    // The excused semicolon is the head's last child, so going on to the next sibling skips
    // nothing else of the head.
    if (error && !(ts_node_eq(node, head) && ends_kr_head(head, *error))) return error;
    // Tested after the search, so that the body is covered and what follows it is not.
    if (ts_node_eq(node, body)) break;
  }
  return std::nullopt;
}

}  // namespace

std::expected<ParsedFunction, ConversionError> parse_function(
    std::string_view source, std::optional<std::string_view> target, Coverage coverage) {
  return parse_with(source, coverage,
                    [&](TSNode root) -> std::expected<Definition, ConversionError> {
                      auto body = find_function_body(root, source, target.value_or("main"));
                      if (!body) return std::unexpected(std::move(body.error()));
                      return Definition{ts_node_parent(*body), *body};
                    });
}

std::expected<AstRef, ConversionError> parse(std::string_view source,
                                             std::optional<std::string_view> target) {
  auto parsed = parse_function(source, target, Coverage::Basic);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  return std::move(parsed->body);
}

std::expected<ParsedFunction, ConversionError> parse_at(std::string_view source,
                                                        std::size_t definition_begin,
                                                        Coverage coverage) {
  return parse_with(
      source, coverage, [&](TSNode root) -> std::expected<Definition, ConversionError> {
        const std::vector<FoundDefinition> found = find_definitions(root, source);
        auto at = std::ranges::find(found, definition_begin, [](const FoundDefinition& f) {
          return f.info.definition.begin;
        });
        // Only an exact start matches; a position inside a definition fails too.
        if (at == found.end())
          return std::unexpected(make_error(error::NoFunctionAtPosition{{definition_begin, 0}}));
        return Definition{at->head, at->body};
      });
}

std::expected<ParsedFunction, ConversionError> parse_body(TSNode head, TSNode body,
                                                          std::string_view source,
                                                          Coverage coverage) {
  const Cursor::SpareCursors spares;
  const NodePoolScope pool;  // the tree's nodes are made, and later freed, all together
  auto root = translate_body(body, source, coverage);
  if (!root) return std::unexpected(std::move(root.error()));
  // Edits the tree in place, and has to run before `*root` is moved into the result.
  std::vector<LeftOut> left_out = remove_dummies(**root);
  return ParsedFunction{std::move(*root), std::move(left_out), head_of(head, body, source),
                        closing_brace_of(body, source), definition_syntax_error(head, body)};
}

}  // namespace tarnwick
