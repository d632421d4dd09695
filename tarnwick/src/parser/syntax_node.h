// Reading the C++ grammar's syntax nodes: kinds, field children, children by position, ranges.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "ast.h"
#include "error_payload.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The grammar's ids of the fields the parser reads.
struct Fields {
  TSFieldId alternative, body, condition, consequence, declarator, initializer, label, name,
      parameters, update, value;
};
// Looked up once per process; lookups by id give what lookups by name give, only faster.
const Fields& fields();

// The node's kind name as the grammar spells it (an aliased node under its alias).
inline std::string_view kind_of(TSNode node) {
  return ts_node_type(node);
}

// The node's child in `field`, or nothing.
std::optional<TSNode> field_child(TSNode node, TSFieldId field);

// The node's child number `index`, counting anonymous tokens, or nothing.
std::optional<TSNode> child_at(TSNode node, std::uint32_t index);

// The node's last child, anonymous tokens included; or nothing.
std::optional<TSNode> last_child(TSNode node);

// The node's byte range in the source.
inline ByteRange range_of(TSNode node) {
  return {ts_node_start_byte(node), ts_node_end_byte(node)};
}

// The error of a syntax node that lacks a child the parser needs.
inline std::unexpected<ConversionError> child_not_found() {
  return std::unexpected(make_error(error::ChildNotFound{}));
}

}  // namespace tarnwick
