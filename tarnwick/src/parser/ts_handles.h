// Owning handles for tree-sitter objects, so each one is released on every path.
#pragma once

#include <tree_sitter/api.h>

#include <memory>

namespace tarnwick {

struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
using ParserPtr = std::unique_ptr<TSParser, ParserDeleter>;
using TreePtr = std::unique_ptr<TSTree, TreeDeleter>;

// A tree cursor that walks the subtree of the node it was put on; it never leaves that subtree.
// Neither copyable nor movable: copy() makes an independent cursor at the same place.
class Cursor {
 public:
  explicit Cursor(TSNode node) : cursor_(ts_tree_cursor_new(node)) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  ~Cursor() { ts_tree_cursor_delete(&cursor_); }

  Cursor copy() const { return Cursor(ts_tree_cursor_copy(&cursor_)); }
  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }
  // Each move returns false and stays put when there is no such node.
  bool first_child() { return ts_tree_cursor_goto_first_child(&cursor_); }
  bool next_sibling() { return ts_tree_cursor_goto_next_sibling(&cursor_); }
  bool parent() { return ts_tree_cursor_goto_parent(&cursor_); }
  // Puts the cursor on `node` (of the same tree), to walk its subtree instead.
  void reset(TSNode node) { ts_tree_cursor_reset(&cursor_, node); }

 private:
  explicit Cursor(TSTreeCursor cursor) : cursor_(cursor) {}
  TSTreeCursor cursor_;
};

}  // namespace tarnwick
