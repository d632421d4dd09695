#include "parser/translate_statement.h"

#include <optional>
#include <string>
#include <vector>

#include "deep_stack.h"
#include "error_payload.h"
#include "parser/node_text.h"
#include "parser/syntax_node.h"
#include "parser/translate_control.h"
#include "parser/translate_more.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// The innermost statement of a chain of labels, carrying all of them, outermost first.
Translation translate_labeled(TSNode node, std::string_view source, Coverage coverage) {
  std::vector<Label> labels;
  TSNode current = node;
  do {
    auto label = field_child(current, fields().label);
    if (!label) return child_not_found();
    auto text = node_text(*label, source);
    if (!text) return std::unexpected(std::move(text.error()));
    labels.push_back({std::move(*text), ts_node_start_byte(*label)});
    auto inner = last_child(current);
    if (!inner) return child_not_found();
    current = *inner;
  } while (kind_of(current) == "labeled_statement");
  auto statement = translate_statement(current, source, coverage);
  if (statement) replace_labels(**statement, std::move(labels));
  return statement;
}

// A Compound of all the block's children, braces and comments included (they become Dummies).
Translation translate_compound(TSNode node, std::string_view source, Coverage coverage) {
  std::vector<AstRef> children;
  children.reserve(ts_node_child_count(node));
  Cursor cursor(node);
  for (bool more = cursor.first_child(); more; more = cursor.next_sibling()) {
    auto child = translate_statement(cursor.node(), source, coverage);
    if (!child) return child;
    children.push_back(std::move(*child));
  }
  return make_node(ast::Compound{std::move(children)}, range_of(node));
}

// A statement of kind Kind whose one text is that of `text_node`.
template <class Kind>
Translation translate_text(TSNode node, TSNode text_node, std::string_view source) {
  auto text = node_text(text_node, source);
  if (!text) return std::unexpected(std::move(text.error()));
  return make_node(Kind{std::move(*text)}, range_of(node));
}

// dispatch_statement's table: nothing for a kind it does not translate, so that the many
// placeholders (brace tokens, comments) cost no error value.
std::optional<Translation> translate_by_kind(TSNode node, std::string_view kind,
                                             std::string_view source, Coverage coverage) {
  if (kind == "expression_statement" || kind == "declaration") {
    return translate_text<ast::Simple>(node, node, source);
  }
  if (kind == "return_statement") return translate_text<ast::Return>(node, node, source);
  if (kind == "break_statement") return make_node(ast::Break{"break"}, range_of(node));
  if (kind == "continue_statement") return make_node(ast::Continue{"continue"}, range_of(node));
  if (kind == "goto_statement") return translate_goto(node, source);
  if (kind == "if_statement") return translate_if(node, source, coverage);
  if (kind == "while_statement") return translate_while(node, source, coverage);
  if (kind == "do_statement") return translate_do(node, source, coverage);
  if (kind == "for_statement") return translate_for(node, source, coverage);
  if (kind == "switch_statement") return translate_switch(node, source, coverage);
  if (coverage == Coverage::All) {
    // Leaving the function the way a return does, or going on the way a declaration does.
    if (kind == "throw_statement" || kind == "co_return_statement") {
      return translate_text<ast::Return>(node, node, source);
    }
    if (kind == "co_yield_statement" || kind == "type_definition" || kind == "using_declaration" ||
        kind == "alias_declaration" || kind == "static_assert_declaration" ||
        kind == "struct_specifier" || kind == "class_specifier" || kind == "union_specifier" ||
        kind == "enum_specifier") {
      return translate_text<ast::Simple>(node, node, source);
    }
    if (kind == "for_range_loop") return translate_range_for(node, source, coverage);
    if (kind == "try_statement") return translate_try(node, source, coverage);
    if (kind == "attributed_statement") return translate_attributed(node, source, coverage);
    if (kind == "preproc_if" || kind == "preproc_ifdef") {
      return translate_preproc_conditional(node, source, coverage);
    }
  }
  return std::nullopt;
}

Translation translate_here(TSNode node, std::string_view source, Coverage coverage) {
  const std::string_view kind = kind_of(node);
  if (kind == "labeled_statement") return translate_labeled(node, source, coverage);
  if (kind == "compound_statement") return translate_compound(node, source, coverage);
  // What dispatch_statement answers with GarbageToken becomes a Dummy.
  if (auto result = translate_by_kind(node, kind, source, coverage)) return std::move(*result);
  // The grammar's kind names are static; an anonymous token is never a statement.
  return make_node(ast::Dummy{ts_node_is_named(node) ? kind : std::string_view()}, range_of(node));
}

}  // namespace

Translation translate_statement(TSNode node, std::string_view source, Coverage coverage) {
  // One call per nesting level of the source.
  return with_stack_room([&] { return translate_here(node, source, coverage); });
}

Translation dispatch_statement(TSNode node, std::string_view source, Coverage coverage) {
  const std::string_view kind = kind_of(node);
  if (auto result = translate_by_kind(node, kind, source, coverage)) return std::move(*result);
  return std::unexpected(make_error(error::GarbageToken{std::string(kind)}));
}

Translation translate_goto(TSNode node, std::string_view source) {
  auto label = field_child(node, fields().label);
  if (!label) return child_not_found();
  return translate_text<ast::Goto>(node, *label, source);
}

}  // namespace tarnwick
