#include "parser/function_lookup.h"

#include <string>

#include "error_payload.h"
#include "parser/node_text.h"
#include "parser/syntax_node.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// The candidate's body when its name is `name`, nothing when it has another name or none.
std::expected<std::optional<TSNode>, ConversionError> body_if_named(TSNode candidate,
                                                                    std::string_view source,
                                                                    std::string_view name) {
  // Both fields are required before the name is known.
  auto body = field_child(candidate, fields().body);
  if (!body) return child_not_found();
  auto declarator = field_child(candidate, fields().declarator);
  if (!declarator) return std::unexpected(make_error(error::DeclaratorNotFound{}));
  auto identifier = find_first_of_kind(*declarator, "identifier");
  if (!identifier) return std::nullopt;
  auto text = node_bytes(*identifier, source);
  if (!text) return std::unexpected(std::move(text.error()));
  if (*text != name) return std::nullopt;
  return body;
}

}  // namespace

std::optional<TSNode> find_first_of_kind(TSNode node, std::string_view kind) {
  Cursor cursor(node);
  while (true) {
    if (kind_of(cursor.node()) == kind) return cursor.node();
    if (cursor.first_child()) continue;
    while (!cursor.next_sibling()) {
      if (!cursor.parent()) return std::nullopt;
    }
  }
}

std::expected<TSNode, ConversionError> find_function_body(TSNode root, std::string_view source,
                                                          std::string_view name) {
  // Candidates are tried as each top-level item yields one: finding them cannot fail, so this
  // gives what collecting them all first would, without searching past the target.
  Cursor items(root);
  const bool has_items = items.first_child();  // without items, the root is searched once
  do {
    auto candidate = find_first_of_kind(items.node(), "function_definition");
    if (!candidate) continue;
    auto body = body_if_named(*candidate, source, name);
    if (!body) return std::unexpected(std::move(body.error()));
    if (*body) return **body;
  } while (has_items && items.next_sibling());
  return std::unexpected(
      make_error(error::TargetFunctionNotFound{std::string(name), {0, name.size()}}));
}

}  // namespace tarnwick
