#include "parser/syntax_error.h"

#include <string_view>

#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// This tree-sitter has no ts_node_is_error; the ERROR node's type name is fixed.
bool is_error(TSNode node) {
  return std::string_view(ts_node_type(node)) == "ERROR";
}

// Moves `cursor` to the first child of its node that holds an error; false, staying put, when
// none does.
bool to_child_with_error(Cursor& cursor) {
  if (!cursor.first_child()) return false;
  do {
    if (ts_node_has_error(cursor.node())) return true;
  } while (cursor.next_sibling());
  cursor.parent();
  return false;
}

}  // namespace

std::optional<DiagnosticSpan> first_syntax_error(TSNode node) {
  if (ts_node_is_null(node) || !ts_node_has_error(node)) return std::nullopt;
  // A loop rather than recursion: the error may sit under deeply nested statements.
  Cursor cursor(node);
  while (!is_error(cursor.node()) && !ts_node_is_missing(cursor.node()) &&
         to_child_with_error(cursor)) {
  }
  const TSNode at = cursor.node();
  const std::size_t begin = ts_node_start_byte(at);
  return DiagnosticSpan{begin, ts_node_end_byte(at) - begin};
}

}  // namespace tarnwick
