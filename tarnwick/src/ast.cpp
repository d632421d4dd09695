#include "ast.h"

#include <algorithm>
#include <cassert>

namespace tarnwick {
namespace {

// Moves the node's child handles onto `out`, leaving the node childless.
void take_children(AstKind& kind, std::vector<AstRef>& out) {
  for_each_child_link(kind, [&out](AstRef& child) {
    if (child) out.push_back(std::move(child));
  });
}

bool has_children(const AstKind& kind) {
  bool found = false;
  for_each_child_link(kind, [&found](const AstRef& child) { found = found || child; });
  return found;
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

void replace_labels(AstNode& node, std::vector<Label> labels) {
  assert(!labels.empty());
  node.labels = std::move(labels);
}

void filter_children(ast::Compound& compound, const std::function<bool(const AstNode&)>& keep) {
  std::erase_if(compound.children, [&keep](const AstRef& child) { return !keep(*child); });
}

}  // namespace tarnwick
