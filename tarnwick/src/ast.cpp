#include "ast.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tarnwick {

// Every node is as big as the biggest kind, and a large tree is bound by its memory: a kind that
// grows past this makes every node of every tree bigger.
static_assert(sizeof(AstNode) <= 104);

namespace {

// Which of AstKind's alternatives have child links (for_each_child_link visits some), one bit
// each: most nodes have none, and their destructors have nothing to walk.
template <class Kind>
constexpr bool kHasLinks = std::is_same_v<Kind, ast::Compound> || std::is_same_v<Kind, ast::If> ||
                           std::is_same_v<Kind, ast::Try> || requires(Kind& k) {
  k.body;
};
template <class... Kinds>
constexpr std::uint32_t linked_kinds(const std::variant<Kinds...>*) {
  std::uint32_t bits = 0, bit = 1;
  ((bits |= kHasLinks<Kinds> ? bit : 0, bit <<= 1), ...);
  return bits;
}
constexpr std::uint32_t kLinkedKinds = linked_kinds(static_cast<const AstKind*>(nullptr));

bool has_links(const AstKind& kind) {
  return (kLinkedKinds >> kind.index()) & 1;
}

// The node's first child link, empty or not; null for kinds without children.
AstRef* first_link(AstKind& kind) {
  AstRef* first = nullptr;
  for_each_child_link(kind, [&first](AstRef& child) {
    if (!first) first = &child;
  });
  return first;
}

// for_each_child_link, asking for a block's children a few ahead of the one at hand.
template <class F>
void for_each_link_ahead(AstKind& kind, F&& f) {
  auto* block = std::get_if<ast::Compound>(&kind);
  if (!block) return for_each_child_link(kind, f);
  for_each_index_prefetched(block->children, [&](std::size_t i) { f(block->children[i]); });
}

}  // namespace

AstNode::~AstNode() {
  // Children whose last handle is ours are emptied here before they go, so each destructor
  // that runs below this one finds no children of its own. Nothing is allocated, since this
  // also runs while an exhausted memory unwinds: the nodes still to empty are chained through
  // their first child link, and a node joins the chain holding its own first child's place.
  if (!has_links(kind)) return;
  AstRef chain;
  auto take = [&chain](AstRef& link) {
    for (AstRef node = std::move(link); node && node.use_count() == 1 && has_links(node->kind);) {
      AstRef* first = first_link(node->kind);
      if (!first) break;
      AstRef next = std::exchange(*first, std::move(chain));
      chain = std::exchange(node, std::move(next));
    }
  };
  for_each_link_ahead(kind, take);
  while (chain) {
    AstRef node = std::move(chain);
    chain = std::move(*first_link(node->kind));
    for_each_link_ahead(node->kind, take);
  }
}

namespace {

template <class... Args>
AstRef make_node_of(Args&&... args) {
  return std::allocate_shared<AstNode>(TreeAllocator<AstNode>(), std::forward<Args>(args)...);
}

}  // namespace

AstRef make_node(AstKind kind, ByteRange range) {
  return make_node_of(std::move(kind), range);
}

template <class Kind>
requires(!std::is_same_v<Kind, AstKind>) AstRef make_node(Kind kind, ByteRange range) {
  return make_node_of(std::in_place_type<Kind>, std::move(kind), range);
}

// One for each of AstKind's alternatives.
template AstRef make_node(ast::Dummy, ByteRange);
template AstRef make_node(ast::Compound, ByteRange);
template AstRef make_node(ast::Simple, ByteRange);
template AstRef make_node(ast::Continue, ByteRange);
template AstRef make_node(ast::Break, ByteRange);
template AstRef make_node(ast::Return, ByteRange);
template AstRef make_node(ast::If, ByteRange);
template AstRef make_node(ast::While, ByteRange);
template AstRef make_node(ast::DoWhile, ByteRange);
template AstRef make_node(ast::For, ByteRange);
template AstRef make_node(ast::Switch, ByteRange);
template AstRef make_node(ast::Goto, ByteRange);
template AstRef make_node(ast::RangeFor, ByteRange);
template AstRef make_node(ast::Try, ByteRange);

void LabelsDeleter::operator()(const Labels* labels) const {
  // The copy holds the pool until the list's own room is given back.
  TreeAllocator<Labels> memory(labels->get_allocator());
  std::destroy_at(labels);
  memory.deallocate(const_cast<Labels*>(labels), 1);
}

void replace_labels(AstNode& node, Labels labels) {
  assert(!labels.empty());
  TreeAllocator<Labels> memory(labels.get_allocator());
  Labels* held = memory.allocate(1);
  std::construct_at(held, std::move(labels));
  node.labels.reset(held);
}

namespace ast {
For::For(std::string initializer, std::string condition, std::string update, AstRef body,
         Places places)
    : body(std::move(body)),
      clauses_(std::make_unique<const Clauses>(
          Clauses{std::move(initializer), std::move(condition), std::move(update), places})) {}
}  // namespace ast

}  // namespace tarnwick
