#include "parser/translate_statement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deep_stack.h"
#include "error_payload.h"
#include "parser/grammar.h"
#include "parser/node_text.h"
#include "parser/syntax_node.h"
#include "parser/translate_control.h"
#include "parser/translate_more.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// What the parser makes of a syntax node, by the grammar's name of its kind.
enum class Route : std::uint8_t {
  Placeholder,  // a kind it does not translate
  Labeled,
  Compound,
  Simple,
  Return,
  Break,
  Continue,
  Goto,
  If,
  While,
  Do,
  For,
  Switch,
  // Charted with Coverage::All only.
  Leaving,  // leaves the function the way a return does
  GoingOn,  // goes on the way a declaration does
  RangeFor,
  Try,
  Attributed,
  Preprocessor,
};

struct NamedRoute {
  std::string_view kind;
  Route route;
};

constexpr NamedRoute kRoutes[] = {
    {"labeled_statement", Route::Labeled},
    {"compound_statement", Route::Compound},
    {"expression_statement", Route::Simple},
    {"declaration", Route::Simple},
    {"return_statement", Route::Return},
    {"break_statement", Route::Break},
    {"continue_statement", Route::Continue},
    {"goto_statement", Route::Goto},
    {"if_statement", Route::If},
    {"while_statement", Route::While},
    {"do_statement", Route::Do},
    {"for_statement", Route::For},
    {"switch_statement", Route::Switch},
    {"throw_statement", Route::Leaving},
    {"co_return_statement", Route::Leaving},
    {"co_yield_statement", Route::GoingOn},
    {"type_definition", Route::GoingOn},
    {"using_declaration", Route::GoingOn},
    {"alias_declaration", Route::GoingOn},
    {"static_assert_declaration", Route::GoingOn},
    {"struct_specifier", Route::GoingOn},
    {"class_specifier", Route::GoingOn},
    {"union_specifier", Route::GoingOn},
    {"enum_specifier", Route::GoingOn},
    {"for_range_loop", Route::RangeFor},
    {"try_statement", Route::Try},
    {"attributed_statement", Route::Attributed},
    {"preproc_if", Route::Preprocessor},
    {"preproc_ifdef", Route::Preprocessor},
};

// The route of every symbol of the grammar, made once: comparing a node's kind name with each
// name above took more time than the rest of the dispatch. A node's symbol (ts_node_symbol) is
// named as its kind (ts_node_type), aliases included. Anonymous tokens are placeholders.
Route route_of(TSNode node) {
  static const std::vector<Route> routes = [] {
    const TSLanguage* language = tree_sitter_cpp();
    std::vector<Route> by_symbol(ts_language_symbol_count(language), Route::Placeholder);
    for (TSSymbol symbol = 0; symbol < by_symbol.size(); ++symbol) {
      if (ts_language_symbol_type(language, symbol) != TSSymbolTypeRegular) continue;
      const std::string_view name = ts_language_symbol_name(language, symbol);
      for (const NamedRoute& named : kRoutes) {
        if (named.kind == name) by_symbol[symbol] = named.route;
      }
    }
    return by_symbol;
  }();
  const TSSymbol symbol = ts_node_symbol(node);  // ERROR nodes lie past the table
  return symbol < routes.size() ? routes[symbol] : Route::Placeholder;
}

// The innermost statement of a chain of labels, carrying all of them, outermost first.
Translation translate_labeled(TSNode node, std::string_view source, Coverage coverage) {
  Labels labels;
  TSNode current = node;
  do {
    auto label = field_child(current, fields().label);
    if (!label) return child_not_found();
    auto text = node_bytes(*label, source);
    if (!text) return std::unexpected(std::move(text.error()));
    labels.push_back({std::string(*text), ts_node_start_byte(*label)});
    auto inner = last_child(current);
    if (!inner) return child_not_found();
    current = *inner;
  } while (route_of(current) == Route::Labeled);
  auto statement = translate_statement(current, source, coverage);
  if (statement) replace_labels(**statement, std::move(labels));
  return statement;
}

// A Compound of the block's named children, comments included (they become Dummies). Its
// anonymous tokens (the braces, a stray semicolon of a syntax error) are left out at once: they
// are never statements, and the clean-up would only drop their placeholders again.
Translation translate_compound(TSNode node, std::string_view source, Coverage coverage) {
  AstRefs children;
  children.reserve(ts_node_named_child_count(node));
  ChildCursor cursor(node);
  if (cursor.first_child()) {
    auto done = translate_block_items(cursor, source, coverage, children);
    if (!done) return std::unexpected(std::move(done.error()));
  }
  return make_node(ast::Compound{std::move(children)}, range_of(node));
}

// A statement of kind Kind whose one text is that of `text_node`. The text is copied once, where
// the node is made (as every text of the tree): each move of a short string copies it again.
template <class Kind>
Translation translate_text(TSNode node, TSNode text_node, std::string_view source) {
  auto text = node_bytes(text_node, source);
  if (!text) return std::unexpected(std::move(text.error()));
  return make_node(Kind{std::string(*text)}, range_of(node));
}

// dispatch_statement's table: nothing for a kind it does not translate, so that the many
// placeholders (brace tokens, comments) cost no error value.
std::optional<Translation> translate_by_route(TSNode node, Route route, std::string_view source,
                                              Coverage coverage) {
  switch (route) {
    case Route::Simple:
      return translate_text<ast::Simple>(node, node, source);
    case Route::Return:
      return translate_text<ast::Return>(node, node, source);
    case Route::Break:
      return make_node(ast::Break{"break"}, range_of(node));
    case Route::Continue:
      return make_node(ast::Continue{"continue"}, range_of(node));
    case Route::Goto:
      return translate_goto(node, source);
    case Route::If:
      return translate_if(node, source, coverage);
    case Route::While:
      return translate_while(node, source, coverage);
    case Route::Do:
      return translate_do(node, source, coverage);
    case Route::For:
      return translate_for(node, source, coverage);
    case Route::Switch:
      return translate_switch(node, source, coverage);
    default:
      break;
  }
  if (coverage != Coverage::All) return std::nullopt;
  switch (route) {
    case Route::Leaving:
      return translate_text<ast::Return>(node, node, source);
    case Route::GoingOn:
      return translate_text<ast::Simple>(node, node, source);
    case Route::RangeFor:
      return translate_range_for(node, source, coverage);
    case Route::Try:
      return translate_try(node, source, coverage);
    case Route::Attributed:
      return translate_attributed(node, source, coverage);
    case Route::Preprocessor:
      return translate_preproc_conditional(node, source, coverage);
    default:
      return std::nullopt;
  }
}

Translation translate_here(TSNode node, std::string_view source, Coverage coverage) {
  const Route route = route_of(node);
  // An anonymous token (a brace, a semicolon) is never a statement.
  if (route == Route::Placeholder && !ts_node_is_named(node)) {
    return make_node(ast::Dummy{}, range_of(node));
  }
  if (route == Route::Labeled) return translate_labeled(node, source, coverage);
  if (route == Route::Compound) return translate_compound(node, source, coverage);
  // What dispatch_statement answers with GarbageToken becomes a Dummy.
  if (auto result = translate_by_route(node, route, source, coverage)) return std::move(*result);
  // The grammar's kind names are static.
  return make_node(ast::Dummy{kind_of(node)}, range_of(node));
}

}  // namespace

std::expected<void, ConversionError> translate_block_items(ChildCursor& cursor,
                                                           std::string_view source,
                                                           Coverage coverage, AstRefs& children) {
  do {
    const TSNode statement = cursor.node();
    if (!ts_node_is_named(statement)) continue;
    auto child = translate_statement(statement, source, coverage);
    if (!child) return std::unexpected(std::move(child.error()));
    children.push_back(std::move(*child));
  } while (cursor.next_sibling());
  return {};
}

Translation translate_statement(TSNode node, std::string_view source, Coverage coverage) {
  // One call per nesting level of the source.
  return with_stack_room([&] { return translate_here(node, source, coverage); });
}

Translation dispatch_statement(TSNode node, std::string_view source, Coverage coverage) {
  if (auto result = translate_by_route(node, route_of(node), source, coverage)) {
    return std::move(*result);
  }
  return std::unexpected(make_error(error::GarbageToken{std::string(kind_of(node))}));
}

Translation translate_goto(TSNode node, std::string_view source) {
  auto label = field_child(node, fields().label);
  if (!label) return child_not_found();
  return translate_text<ast::Goto>(node, *label, source);
}

}  // namespace tarnwick
