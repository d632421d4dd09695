#include "parser/remove_dummies.h"

#include <algorithm>

#include "parser/left_out.h"

namespace tarnwick {

std::vector<LeftOut> remove_dummies(AstNode& root) {
  // An explicit stack instead of recursion; each node is cleaned on its own, so the order in
  // which they are visited does not matter.
  std::vector<LeftOut> left_out;
  std::vector<AstNode*> pending{&root};
  auto push = [&pending](const AstRef& node) {
    if (node) pending.push_back(node.get());
  };
  while (!pending.empty()) {
    AstNode& node = *pending.back();
    pending.pop_back();
    if (auto* block = std::get_if<ast::Compound>(&node.kind)) {
      filter_children(*block, [&left_out](const AstNode& child) {
        if (!std::holds_alternative<ast::Dummy>(child.kind)) return true;
        if (auto statement = left_out_of(child)) left_out.push_back(*statement);
        return false;
      });
    }
    for_each_child_link(node.kind, push);
  }
  // Left-out statements never overlap: nothing inside one is translated.
  std::ranges::sort(left_out, {}, [](const LeftOut& s) { return s.span.offset; });
  return left_out;
}

}  // namespace tarnwick
