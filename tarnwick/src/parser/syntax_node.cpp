/*
 * Gives tree-sitter's child lookups an empty optional where the runtime answers with a null node,
 * and resolves field names to ids so that later lookups go by number.
 */
#include "parser/syntax_node.h"

#include "parser/grammar.h"

namespace tarnwick {
namespace {

// A name the grammar lacks gives 0, which is no field's id.
TSFieldId field_id(std::string_view name) {
  return ts_language_field_id_for_name(tree_sitter_cpp(), name.data(),
                                       static_cast<std::uint32_t>(name.size()));
}

std::optional<TSNode> unless_null(TSNode node) {
  if (ts_node_is_null(node)) return std::nullopt;
  return node;
}

}  // namespace

const Fields& fields() {
  // Filled in by the first call; threads arriving meanwhile wait for it. The entries must keep the
  // order in which Fields declares them.
  static const Fields ids{
      .alternative = field_id("alternative"),
      .body = field_id("body"),
      .condition = field_id("condition"),
      .consequence = field_id("consequence"),
      .declarator = field_id("declarator"),
      .initializer = field_id("initializer"),
      .label = field_id("label"),
      .name = field_id("name"),
      .parameters = field_id("parameters"),
      .update = field_id("update"),
      .value = field_id("value"),
  };
  return ids;
}

std::optional<TSNode> field_child(TSNode node, TSFieldId field) {
  return unless_null(ts_node_child_by_field_id(node, field));
}

std::optional<TSNode> child_at(TSNode node, std::uint32_t index) {
  return unless_null(ts_node_child(node, index));
}

std::optional<TSNode> last_child(TSNode node) {
  // The node knows how many children it has; indexing costs less than a cursor walk.
  const std::uint32_t count = ts_node_child_count(node);
  // For a childless node, count - 1 would wrap around to 4294967295.
  if (count == 0) return std::nullopt;
  return child_at(node, count - 1);
}

}  // namespace tarnwick
