#include "ast.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tarnwick {
namespace {

// The node's first child link, empty or not; null for kinds without children.
AstRef* first_link(AstKind& kind) {
  AstRef* first = nullptr;
  for_each_child_link(kind, [&first](AstRef& child) {
    if (!first) first = &child;
  });
  return first;
}

}  // namespace

AstNode::~AstNode() {
  // Children whose last handle is ours are emptied here before they go, so each destructor
  // that runs below this one finds no children of its own. Nothing is allocated, since this
  // also runs while an exhausted memory unwinds: the nodes still to empty are chained through
  // their first child link, and a node joins the chain holding its own first child's place.
  AstRef chain;
  auto take = [&chain](AstRef& link) {
    for (AstRef node = std::move(link); node && node.use_count() == 1;) {
      AstRef* first = first_link(node->kind);
      if (!first) break;
      AstRef next = std::exchange(*first, std::move(chain));
      chain = std::exchange(node, std::move(next));
    }
  };
  for_each_child_link(kind, take);
  while (chain) {
    AstRef node = std::move(chain);
    chain = std::move(*first_link(node->kind));
    for_each_child_link(node->kind, take);
  }
}

AstRef make_node(AstKind kind, ByteRange range) {
  return std::make_shared<AstNode>(std::move(kind), range);
}

void replace_labels(AstNode& node, std::vector<Label> labels) {
  assert(!labels.empty());
  node.labels = std::make_unique<const std::vector<Label>>(std::move(labels));
}

namespace ast {
For::For(std::string initializer, std::string condition, std::string update, AstRef body)
    : body(std::move(body)),
      clauses_(std::make_unique<const Clauses>(
          Clauses{std::move(initializer), std::move(condition), std::move(update)})) {}
}  // namespace ast

void filter_children(ast::Compound& compound, const std::function<bool(const AstNode&)>& keep) {
  std::erase_if(compound.children, [&keep](const AstRef& child) { return !keep(*child); });
}

}  // namespace tarnwick
