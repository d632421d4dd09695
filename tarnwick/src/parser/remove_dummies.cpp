#include "parser/remove_dummies.h"

#include <vector>

namespace tarnwick {

void remove_dummies(AstNode& root) {
  // An explicit stack instead of recursion; each node is cleaned on its own, so the order in
  // which they are visited does not matter.
  std::vector<AstNode*> pending{&root};
  auto push = [&pending](const AstRef& node) {
    if (node) pending.push_back(node.get());
  };
  while (!pending.empty()) {
    AstNode& node = *pending.back();
    pending.pop_back();
    if (auto* block = std::get_if<ast::Compound>(&node.kind)) {
      filter_children(*block, [](const AstNode& child) {
        return !std::holds_alternative<ast::Dummy>(child.kind);
      });
    }
    for_each_child_link(node.kind, push);
  }
}

}  // namespace tarnwick
