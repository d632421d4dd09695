/*
 * Translates range-based for loops, try statements, attributed statements and preprocessor
 * conditionals into tree nodes. Each function finds the parts it needs, cuts a head text out of
 * the source where the node has one, and hands nested statements to translate_statement. A missing
 * required part fails with child_not_found, and a nested error is passed up unchanged. Head texts
 * are read before the statements they govern, so a bad head is reported ahead of a bad body.
 */
#include "parser/translate_more.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser/node_text.h"
#include "parser/syntax_node.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// The source from the start of `node` to the end of `last`, one of its parts.
std::expected<std::string, ConversionError> text_up_to(TSNode node, TSNode last,
                                                       std::string_view source) {
  // Whatever lies between the two points is kept as written: a catch clause cut at its parameters
  // gives "catch (int e)".
  return bytes_text(source, ts_node_start_byte(node), ts_node_end_byte(last));
}

// A Compound of the statements of one preprocessor branch, with the branch's range: its named
// children other than `condition` and `alternative` (the directive tokens are anonymous).
Translation translate_branch(TSNode branch, std::optional<TSNode> condition,
                             std::optional<TSNode> alternative, std::string_view source,
                             Coverage coverage) {
  AstRefs statements;
  ChildCursor cursor(branch);
  for (bool more = cursor.first_child(); more; more = cursor.next_sibling()) {
    const TSNode child = cursor.node();
    if (!ts_node_is_named(child)) continue;
    // Both are named children too and would otherwise be translated as statements of this branch.
    // In "#if X", "a();", "#else", "b();" the name X and the whole #else node are skipped, leaving
    // a().
    if ((condition && ts_node_eq(child, *condition)) ||
        (alternative && ts_node_eq(child, *alternative))) {
      continue;
    }
    auto statement = translate_statement(child, source, coverage);
    if (!statement) return statement;
    statements.push_back(std::move(*statement));
  }
  // A branch without statements still gives a Compound, an empty one, never a null. When the
  // branch has an alternative, the range covers that as well, since the alternative is nested in
  // the node.
  return make_node(ast::Compound{std::move(statements)}, range_of(branch));
}

}  // namespace

Translation translate_range_for(TSNode node, std::string_view source, Coverage coverage) {
  auto body = field_child(node, fields().body);
  if (!body) return child_not_found();
  // The ")" of the head, with comments perhaps between it and the body.
  TSNode close = ts_node_prev_sibling(*body);
  while (!ts_node_is_null(close) && kind_of(close) != ")") close = ts_node_prev_sibling(close);
  if (ts_node_is_null(close)) return child_not_found();
  auto head = text_up_to(node, close, source);
  if (!head) return std::unexpected(std::move(head.error()));
  auto translated = translate_statement(*body, source, coverage);
  if (!translated) return translated;
  return make_node(ast::RangeFor{std::move(*head), std::move(*translated)}, range_of(node));
}

Translation translate_try(TSNode node, std::string_view source, Coverage coverage) {
  auto body = field_child(node, fields().body);
  if (!body) return child_not_found();
  auto block = translate_statement(*body, source, coverage);
  if (!block) return block;
  // Filled in source order, which matters because handlers are tried in that order.
  std::vector<ast::Handler> handlers;
  ChildCursor cursor(node);
  for (bool more = cursor.first_child(); more; more = cursor.next_sibling()) {
    const TSNode clause = cursor.node();
    // Passes over the other children, among them the block already translated above.
    if (kind_of(clause) != "catch_clause") continue;
    auto handler_body = field_child(clause, fields().body);
    if (!handler_body) return child_not_found();
    auto parameters = field_child(clause, fields().parameters);
    // A clause without parameters still becomes a handler, with the bare keyword as its text.
    auto text = parameters ? text_up_to(clause, *parameters, source) : std::string("catch");
    if (!text) return std::unexpected(std::move(text.error()));
    auto translated = translate_statement(*handler_body, source, coverage);
    if (!translated) return translated;
    handlers.push_back({std::move(*text), std::move(*translated), ts_node_start_byte(clause)});
  }
  return make_node(ast::Try{std::move(*block), std::move(handlers)}, range_of(node));
}

Translation translate_attributed(TSNode node, std::string_view source, Coverage coverage) {
  // The attributes come first; the statement is the last child.
  auto statement = last_child(node);
  if (!statement) return child_not_found();
  // No node is made here for the attributes; the result is whatever the statement alone translates
  // to.
  return translate_statement(*statement, source, coverage);
}

Translation translate_preproc_conditional(TSNode node, std::string_view source, Coverage coverage) {
  // #if and #elif test a condition, #ifdef and #ifndef a name.
  auto condition = field_child(node, fields().condition);
  if (!condition) condition = field_child(node, fields().name);
  if (!condition) return child_not_found();
  // The text starts at the directive, so "#ifdef X" and "#ifndef X" stay distinct although both
  // have just the name X as condition.
  auto text = text_up_to(node, *condition, source);
  if (!text) return std::unexpected(std::move(text.error()));
  auto alternative = field_child(node, fields().alternative);
  auto branch = translate_branch(node, condition, alternative, source, coverage);
  if (!branch) return branch;
  AstRef else_branch;
  // An #else has no test and becomes a plain Compound; other alternatives recurse and nest as an
  // If. "#if A", "#elif B", "#else" thus gives an If for A whose else branch is an If for B, whose
  // else branch is the Compound.
  if (alternative) {
    auto translated =
        kind_of(*alternative) == "preproc_else"
            ? translate_branch(*alternative, std::nullopt, std::nullopt, source, coverage)
            : translate_preproc_conditional(*alternative, source, coverage);
    if (!translated) return translated;
    else_branch = std::move(*translated);
  }
  // The else branch stays null without an alternative. The condition's place is the start of the
  // node, since its text begins at the directive.
  return make_node(ast::If{std::move(*text), std::move(*branch), std::move(else_branch),
                           ts_node_start_byte(node)},
                   range_of(node));
}

}  // namespace tarnwick
