#include "parser/translate_control.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser/node_text.h"
#include "parser/syntax_node.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// The text of `node`, or `absent` when there is no node.
std::expected<std::string, ConversionError> text_or(std::optional<TSNode> node,
                                                    std::string_view source,
                                                    std::string_view absent) {
  if (!node) return std::string(absent);
  return node_text(*node, source);
}

// While and DoWhile take the same steps.
template <class Loop>
Translation translate_conditional_loop(TSNode node, std::string_view source, Coverage coverage) {
  auto condition = field_child(node, fields().condition);
  if (!condition) return child_not_found();
  auto body = field_child(node, fields().body);
  auto text = node_bytes(*condition, source);
  if (!text) return std::unexpected(std::move(text.error()));
  if (!body) return child_not_found();
  auto translated = translate_statement(*body, source, coverage);
  if (!translated) return translated;
  return make_node(Loop{std::string(*text), std::move(*translated), ts_node_start_byte(*condition)},
                   range_of(node));
}

// What the case groups of one switch add up to.
struct SwitchParts {
  AstRefs statements;
  Labels pending;  // values of the groups not yet given a statement
  std::vector<Label> cases;
};

// Moves to the next sibling that is not a comment; false, with the cursor on the last sibling,
// when there is none.
bool next_non_comment(ChildCursor& cursor) {
  while (cursor.next_sibling()) {
    if (kind_of(cursor.node()) != "comment") return true;
  }
  return false;
}

// Moves from the group's value past the label tokens and comments onto the group's first
// statement; false when the group has none. `first` is the kind of the group's first child.
bool goto_group_statements(ChildCursor& member, std::string_view first) {
  if (first == "case" || first == "default") member.next_sibling();  // onto ":"
  for (std::string_view kind = kind_of(member.node()); kind == "comment" || kind == ":";
       kind = kind_of(member.node())) {
    if (!member.next_sibling()) return false;
  }
  return true;
}

// Adds the case group `item` to `parts`, walking its children with `member`.
std::expected<void, ConversionError> translate_case_group(TSNode item, ChildCursor& member,
                                                          std::string_view source,
                                                          Coverage coverage, SwitchParts& parts) {
  member.reset(item);
  if (!member.first_child()) return child_not_found();
  const std::string_view first = kind_of(member.node());
  // The value follows "case" and any comments before it; a default group's value is its
  // "default" token.
  if (first == "case" && !next_non_comment(member)) return child_not_found();
  const TSNode value = member.node();
  auto value_text = node_bytes(value, source);
  if (!value_text) return std::unexpected(std::move(value_text.error()));
  const bool has_statements = goto_group_statements(member, first);
  parts.pending.push_back({std::string(*value_text), ts_node_start_byte(value)});
  parts.cases.push_back(parts.pending.back());
  if (!has_statements) return {};
  const std::size_t group_start = parts.statements.size();
  do {
    auto statement = translate_statement(member.node(), source, coverage);
    if (!statement) return std::unexpected(std::move(statement.error()));
    parts.statements.push_back(std::move(*statement));
  } while (member.next_sibling());
  replace_labels(*parts.statements[group_start], std::exchange(parts.pending, {}));
  return {};
}

// A placeholder for the items from the one under `group` to the end of the switch body, when
// that item is no case group; nothing when the walk of the case groups reached the end.
std::optional<AstRef> rest_of_switch(ChildCursor& group) {
  const TSNode first = group.node();
  const std::string_view kind = kind_of(first);
  if (kind == "case_statement" || kind == "}" || kind == "comment") return std::nullopt;
  std::uint32_t end = ts_node_end_byte(first);
  while (group.next_sibling()) {
    if (kind_of(group.node()) != "}") end = ts_node_end_byte(group.node());
  }
  return make_node(ast::Dummy{kind, true}, {ts_node_start_byte(first), end});
}

// The comparisons' text of a switch's condition, and its initializer's box, if it has one: the
// initializer runs once, before the value is compared with the cases, so it stands before the
// comparisons rather than in each of them.
struct SwitchCondition {
  std::string text;
  AstRef initializer;  // null when there is none
};

std::expected<SwitchCondition, ConversionError> switch_condition(TSNode condition,
                                                                 std::string_view source) {
  const std::optional<TSNode> initializer = field_child(condition, fields().initializer);
  const std::optional<TSNode> value = field_child(condition, fields().value);
  if (!initializer || !value) {
    auto text = node_text(condition, source);
    if (!text) return std::unexpected(std::move(text.error()));
    return SwitchCondition{std::move(*text), nullptr};
  }
  auto initializer_text = node_text(*initializer, source);
  if (!initializer_text) return std::unexpected(std::move(initializer_text.error()));
  auto value_text = node_bytes(*value, source);
  if (!value_text) return std::unexpected(std::move(value_text.error()));
  return SwitchCondition{
      "(" + std::string(*value_text) + ")",
      make_node(ast::Simple{std::move(*initializer_text)}, range_of(*initializer))};
}

}  // namespace

Translation translate_if(TSNode node, std::string_view source, Coverage coverage) {
  auto condition = field_child(node, fields().condition);
  if (!condition) return child_not_found();
  auto consequence = field_child(node, fields().consequence);
  auto alternative = field_child(node, fields().alternative);
  auto text = node_bytes(*condition, source);
  if (!text) return std::unexpected(std::move(text.error()));
  if (!consequence) return child_not_found();
  auto then_branch = translate_statement(*consequence, source, coverage);
  if (!then_branch) return then_branch;
  AstRef else_branch;
  if (alternative) {
    auto translated = translate_statement(*alternative, source, coverage);
    if (!translated) return translated;
    else_branch = std::move(*translated);
  }
  return make_node(ast::If{std::string(*text), std::move(*then_branch), std::move(else_branch),
                           ts_node_start_byte(*condition)},
                   range_of(node));
}

Translation translate_while(TSNode node, std::string_view source, Coverage coverage) {
  return translate_conditional_loop<ast::While>(node, source, coverage);
}

Translation translate_do(TSNode node, std::string_view source, Coverage coverage) {
  return translate_conditional_loop<ast::DoWhile>(node, source, coverage);
}

Translation translate_for(TSNode node, std::string_view source, Coverage coverage) {
  const std::optional<TSNode> initializer_node = field_child(node, fields().initializer);
  const std::optional<TSNode> condition_node = field_child(node, fields().condition);
  const std::optional<TSNode> update_node = field_child(node, fields().update);
  auto initializer = text_or(initializer_node, source, "");
  if (!initializer) return std::unexpected(std::move(initializer.error()));
  auto condition = text_or(condition_node, source, "true");
  if (!condition) return std::unexpected(std::move(condition.error()));
  auto update = text_or(update_node, source, "");
  if (!update) return std::unexpected(std::move(update.error()));
  const ByteRange keyword{ts_node_start_byte(node), ts_node_start_byte(node) + 3};
  const auto place = [](const std::optional<TSNode>& part, ByteRange absent) {
    return part ? range_of(*part) : absent;
  };
  const ast::For::Places places{place(initializer_node, {}), place(condition_node, keyword),
                                place(update_node, {})};
  // The grammar gives the body no field: it is the statement's last child.
  auto last = last_child(node);
  if (!last) return child_not_found();
  auto body = translate_statement(*last, source, coverage);
  if (!body) return body;
  return make_node(ast::For{std::move(*initializer), std::move(*condition), std::move(*update),
                            std::move(*body), places},
                   range_of(node));
}

Translation translate_switch(TSNode node, std::string_view source, Coverage coverage) {
  auto condition = field_child(node, fields().condition);
  if (!condition) return child_not_found();
  auto body = field_child(node, fields().body);
  if (!body) return child_not_found();
  auto text = switch_condition(*condition, source);
  if (!text) return std::unexpected(std::move(text.error()));
  SwitchParts parts;
  // Room for a value and a statement per group (the body's named children), grown only by
  // groups of several statements.
  parts.cases.reserve(ts_node_named_child_count(*body));
  parts.statements.reserve(ts_node_named_child_count(*body));
  ChildCursor group(*body);
  group.first_child();  // the "{" token
  next_non_comment(group);
  ChildCursor member(group.node());  // put on each group in turn
  do {
    if (auto added = translate_case_group(group.node(), member, source, coverage, parts); !added) {
      return std::unexpected(std::move(added.error()));
    }
  } while (next_non_comment(group) && kind_of(group.node()) == "case_statement");
  // The walk stops at an item that is no case group; what follows it is left out, and said so.
  if (auto rest = rest_of_switch(group)) parts.statements.push_back(std::move(*rest));
  // Values of trailing groups without statements stay only in `cases`.
  AstRef statements = make_node(ast::Compound{std::move(parts.statements)}, range_of(node));
  AstRef chart =
      make_node(ast::Switch{std::move(text->text), std::move(parts.cases), std::move(statements)},
                range_of(node));
  if (!text->initializer) return chart;
  AstRefs both;
  both.push_back(std::move(text->initializer));
  both.push_back(std::move(chart));
  return make_node(ast::Compound{std::move(both)}, range_of(node));
}

}  // namespace tarnwick
