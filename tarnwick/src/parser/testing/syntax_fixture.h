// Test helper: a source text together with its syntax tree.
#pragma once

#include <string>
#include <string_view>

#include "parser/ts_handles.h"

namespace tarnwick::testing {

class SyntaxFixture {
 public:
  // Parses `source` with the C++ grammar; aborts the program if that fails.
  explicit SyntaxFixture(std::string source);

  const std::string& source() const { return source_; }
  TSNode root() const { return ts_tree_root_node(tree_.get()); }
  // The first node of `kind` in pre-order; a null node when there is none.
  TSNode first(std::string_view kind) const;
  // The bytes of `node` in the source, unchecked.
  std::string_view bytes(TSNode node) const;

 private:
  std::string source_;
  TreePtr tree_;
};

}  // namespace tarnwick::testing
