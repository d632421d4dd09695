#include "parser/remove_dummies.h"

#include <type_traits>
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
    std::visit(
        [&](auto& kind) {
          using K = std::decay_t<decltype(kind)>;
          if constexpr (std::is_same_v<K, ast::Compound>) {
            filter_children(kind, [](const AstNode& child) {
              return !std::holds_alternative<ast::Dummy>(child.kind);
            });
            for (const AstRef& child : kind.children) push(child);
          } else if constexpr (std::is_same_v<K, ast::If>) {
            push(kind.consequence);
            push(kind.alternative);
          } else if constexpr (requires { kind.body; }) {
            push(kind.body);
          }
        },
        node.kind);
  }
}

}  // namespace tarnwick
