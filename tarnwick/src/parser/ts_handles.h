// Owning handles for tree-sitter objects, so each one is released on every path.
#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "parser/runtime_memory.h"

namespace tarnwick {

// A syntax tree, owning all the memory the runtime took for it: releasing it frees that memory,
// and allocates nothing.
class TreePtr {
 public:
  TreePtr(RuntimeMemoryPtr memory, TSTree* tree) : memory_(std::move(memory)), tree_(tree) {}
  TSTree* get() const { return tree_; }

 private:
  RuntimeMemoryPtr memory_;
  TSTree* tree_;
};

// A tree cursor that walks the subtree of the node it was put on; it never leaves that subtree.
// Neither copyable nor movable: copy() makes an independent cursor at the same place.
class Cursor {
 public:
  explicit Cursor(TSNode node)
      : cursor_(scoped_spare ? scoped_spare->take(node) : ts_tree_cursor_new(node)) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  ~Cursor() {
    if (scoped_spare) {
      scoped_spare->give_back(cursor_);
    } else {
      ts_tree_cursor_delete(&cursor_);
    }
  }

  Cursor copy() const { return Cursor(ts_tree_cursor_copy(&cursor_)); }
  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }
  // Each move returns false and stays put when there is no such node.
  bool first_child() { return ts_tree_cursor_goto_first_child(&cursor_); }
  bool next_sibling() { return ts_tree_cursor_goto_next_sibling(&cursor_); }
  bool parent() { return ts_tree_cursor_goto_parent(&cursor_); }
  // Puts the cursor on `node` (of the same tree), to walk its subtree instead.
  void reset(TSNode node) { ts_tree_cursor_reset(&cursor_, node); }
  // Moves onto the first child that ends at or after byte `at` and returns its index among the
  // children (as ts_node_child counts them); -1, staying put, when there is none.
  std::int64_t first_child_reaching(std::uint32_t at) {
    return ts_tree_cursor_goto_first_child_for_byte(&cursor_, at);
  }

 private:
  // Released cursors kept for the next ones: making a cursor allocates, and the translation
  // makes one for every block.
  class Spare {
   public:
    Spare() = default;
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;
    ~Spare() {
      for (std::size_t i = 0; i < count_; ++i) ts_tree_cursor_delete(&kept_[i]);
    }
    TSTreeCursor take(TSNode node) {
      if (count_ == 0) return ts_tree_cursor_new(node);
      TSTreeCursor cursor = kept_[--count_];
      ts_tree_cursor_reset(&cursor, node);
      return cursor;
    }
    void give_back(TSTreeCursor& cursor) {
      if (count_ < kKept) {
        kept_[count_++] = cursor;
      } else {
        ts_tree_cursor_delete(&cursor);
      }
    }

   private:
    static constexpr std::size_t kKept = 16;
    TSTreeCursor kept_[kKept];
    std::size_t count_ = 0;
  };
  // The store of the innermost SpareCursors open on this thread, or null.
  static inline thread_local constinit Spare* scoped_spare = nullptr;

 public:
  // While one lives, the cursors released on this thread are kept in it for the next ones, and
  // released with it; outside one, each cursor is made and released on its own. Not a store
  // of the thread's own: the first use of such a store on a thread registers its release at the
  // thread's end, which allocates, and the C library ends the program when that fails, as it
  // does when memory runs out during a conversion.
  class SpareCursors {
   public:
    SpareCursors() : outer_(scoped_spare) { scoped_spare = &spare_; }
    SpareCursors(const SpareCursors&) = delete;
    SpareCursors& operator=(const SpareCursors&) = delete;
    ~SpareCursors() { scoped_spare = outer_; }

   private:
    Spare spare_;
    Spare* outer_;
  };

 private:
  explicit Cursor(TSTreeCursor cursor) : cursor_(cursor) {}
  TSTreeCursor cursor_;
};

// A cursor over the children of one node (anonymous tokens included) that knows how many there
// are: the cursor's step past the last child climbs back through the tree to find there is
// none, at the cost of a few steps that succeed, and the translation takes one per block.
class ChildCursor {
 public:
  explicit ChildCursor(TSNode parent) : cursor_(parent), left_(ts_node_child_count(parent)) {}
  TSNode node() const { return cursor_.node(); }
  // Each move returns false and stays put when there is no such child.
  bool first_child() { return left_ > 0 && cursor_.first_child(); }
  bool next_sibling() {
    if (left_ <= 1) return false;
    --left_;
    return cursor_.next_sibling();
  }
  // Puts the cursor on `parent` (of the same tree), to walk its children instead.
  void reset(TSNode parent) {
    cursor_.reset(parent);
    left_ = ts_node_child_count(parent);
  }
  // For a cursor still on the parent: moves onto the first child that ends at or after byte
  // `at` and returns its index; nothing when there is no such child.
  std::optional<std::uint32_t> child_reaching(std::uint32_t at) {
    const std::int64_t index = cursor_.first_child_reaching(at);
    if (index < 0 || index >= left_) return std::nullopt;
    left_ -= static_cast<std::uint32_t>(index);
    return static_cast<std::uint32_t>(index);
  }
  // Walks at most `count` children from the current one on, it included.
  void keep(std::uint32_t count) { left_ = std::min(left_, count); }

 private:
  Cursor cursor_;
  std::uint32_t left_;  // children from the current one on, the current one included
};

}  // namespace tarnwick
