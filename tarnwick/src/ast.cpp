#include "ast.h"

#include <algorithm>
#include <cassert>

namespace tarnwick {
namespace {

// Moves the node's child handles onto `out`, leaving the node childless.
void take_children(AstKind& kind, std::vector<AstRef>& out) {
  auto take = [&out](AstRef& child) {
    if (child) out.push_back(std::move(child));
  };
  std::visit(
      [&](auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, ast::Compound>) {
          for (auto& child : k.children) take(child);
          k.children.clear();
        } else if constexpr (std::is_same_v<K, ast::If>) {
          take(k.consequence);
          take(k.alternative);
        } else if constexpr (requires { k.body; }) {
          take(k.body);
        }
      },
      kind);
}

bool has_children(const AstKind& kind) {
  return std::visit(
      [](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, ast::Compound>) return !k.children.empty();
        if constexpr (std::is_same_v<K, ast::If>) return k.consequence || k.alternative;
        if constexpr (requires { k.body; }) return static_cast<bool>(k.body);
        return false;
      },
      kind);
}

}  // namespace

AstNode::~AstNode() {
  if (!has_children(kind)) return;
  // Children whose last handle is ours are emptied here before they go, so each destructor
  // that runs below this one finds no children of its own.
  std::vector<AstRef> pending;
  take_children(kind, pending);
  while (!pending.empty()) {
    AstRef node = std::move(pending.back());
    pending.pop_back();
    if (node.use_count() == 1) take_children(node->kind, pending);
  }
}

AstRef make_node(AstKind kind, ByteRange range) {
  return std::make_shared<AstNode>(std::move(kind), range);
}

void replace_labels(AstNode& node, std::vector<std::string> labels) {
  assert(!labels.empty());
  node.labels = std::move(labels);
}

void filter_children(ast::Compound& compound, const std::function<bool(const AstNode&)>& keep) {
  std::erase_if(compound.children, [&keep](const AstRef& child) { return !keep(*child); });
}

}  // namespace tarnwick
