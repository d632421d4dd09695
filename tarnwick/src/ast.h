// The statement tree: the statements of one function body, with their exact source texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "node_pool.h"

namespace tarnwick {

struct AstNode;
// A shared handle to a node; every child link and the parser's root are AstRefs.
using AstRef = std::shared_ptr<AstNode>;

// Half-open byte range [start, end) of the syntax node a statement was made from.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

// A goto label or case value: its text and the offset of its first byte in the source, for
// diagnostics.
struct Label {
  std::string text;
  std::size_t offset = 0;
  bool operator==(const Label&) const = default;
};

// A block's children, in the memory of the tree being made (see TreeAllocator).
using AstRefs = std::vector<AstRef, TreeAllocator<AstRef>>;

// Goto labels or case values, in the memory of the tree being made (see TreeAllocator).
using Labels = std::vector<Label, TreeAllocator<Label>>;

// Releases a node's Labels into the memory it came from.
struct LabelsDeleter {
  void operator()(const Labels* labels) const;
};

// The variants of AstKind. Every text is an exact byte copy of one syntax node, or a fixed word.
namespace ast {
// A syntax node the parser does not translate. `grammar_kind` is the grammar's name of its kind
// (static storage), or "" for an anonymous token such as a brace. `rest_of_switch`: it stands
// for the items of a switch body from this node on, which hold no case group the chart can
// enter (a preprocessor block around case labels, a syntax error).
struct Dummy {
  std::string_view grammar_kind{};
  bool rest_of_switch = false;
};
struct Compound {
  AstRefs children;
};
struct Simple {
  std::string text;
};
struct Continue {
  std::string text;  // always "continue"
};
struct Break {
  std::string text;  // always "break"
};
struct Return {
  std::string text;
};
// A condition's bytes in the source are [condition_at, condition_at + condition.size()).
struct If {
  std::string condition;
  AstRef consequence;
  AstRef alternative;  // null when there is no else branch
  std::size_t condition_at = 0;
};
struct While {
  std::string condition;
  AstRef body;
  std::size_t condition_at = 0;
};
struct DoWhile {
  std::string condition;
  AstRef body;
  std::size_t condition_at = 0;
};
// Its three texts live in a block of their own, so that a For is no bigger than the other
// kinds: every node of the tree is as big as the biggest kind.
class For {
 public:
  // Where the three parts stand in the source; a missing condition's is the `for` keyword.
  struct Places {
    ByteRange initializer, condition, update;
  };

  For(std::string initializer, std::string condition, std::string update, AstRef body,
      Places places = {});

  const std::string& initializer() const { return clauses_->initializer; }  // "" when absent
  const std::string& condition() const { return clauses_->condition; }      // "true" when absent
  const std::string& update() const { return clauses_->update; }            // "" when absent
  const Places& places() const { return clauses_->places; }

  AstRef body;

 private:
  struct Clauses {
    std::string initializer, condition, update;
    Places places;
  };
  std::unique_ptr<const Clauses> clauses_;
};
struct Switch {
  std::string condition;
  std::vector<Label> cases;  // value texts and "default", in source order
  AstRef body;               // always a Compound
};
struct Goto {
  std::string label;
};
// A range-based for loop.
struct RangeFor {
  std::string head;  // from "for" to its ")": `for (auto x : v)`, where the statement begins
  AstRef body;
};
// One catch clause of a try statement.
struct Handler {
  std::string clause;  // from "catch" to its ")": `catch (const E &e)`, or "catch" without one
  AstRef body;         // a Compound
  std::size_t clause_at = 0;  // where `clause` begins in the source
};
struct Try {
  AstRef body;  // a Compound
  std::vector<Handler> handlers;
};
}  // namespace ast

// The bytes of an If's, While's or DoWhile's condition in the source.
template <class Conditional>
ByteRange condition_range(const Conditional& k) {
  return {k.condition_at, k.condition_at + k.condition.size()};
}

using AstKind = std::variant<ast::Dummy, ast::Compound, ast::Simple, ast::Continue, ast::Break,
                             ast::Return, ast::If, ast::While, ast::DoWhile, ast::For, ast::Switch,
                             ast::Goto, ast::RangeFor, ast::Try>;

struct AstNode {
  AstKind kind;
  ByteRange range;
  // Goto labels or case values that lead to this statement; null when absent, else never
  // empty. Held apart, as few statements have labels and every node would pay for the room.
  std::unique_ptr<const Labels, LabelsDeleter> labels;

  AstNode(AstKind k, ByteRange r) : kind(std::move(k)), range(r) {}
  template <class Kind>
  AstNode(std::in_place_type_t<Kind> which, Kind&& k, ByteRange r)
      : kind(which, std::move(k)), range(r) {}
  AstNode(const AstNode&) = delete;
  AstNode& operator=(const AstNode&) = delete;
  // Releases the subtree without recursing, so a tree of any depth can be dropped.
  ~AstNode();
};

// Calls f on each child link of `kind` (an AstKind, const or not): a Compound's children in
// order, an If's consequence then alternative, a loop's or switch's body, a Try's body then its
// handlers' bodies. Null links included.
template <class Kind, class F>
void for_each_child_link(Kind& kind, F&& f) {
  std::visit(
      [&f](auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, ast::Compound>) {
          for (auto& child : k.children) f(child);
        } else if constexpr (std::is_same_v<K, ast::If>) {
          f(k.consequence);
          f(k.alternative);
        } else if constexpr (std::is_same_v<K, ast::Try>) {
          f(k.body);
          for (auto& handler : k.handlers) f(handler.body);
        } else if constexpr (requires { k.body; }) {
          f(k.body);
        }
      },
      kind);
}

// Returns a new node with `labels` absent.
AstRef make_node(AstKind kind, ByteRange range);
// The same for a kind given as one of AstKind's alternatives, which goes into the node without a
// variant of its own on the way (every statement of the tree is made so).
template <class Kind>
requires(!std::is_same_v<Kind, AstKind>) AstRef make_node(Kind kind, ByteRange range);

// Sets the node's labels to `labels`, which must not be empty.
void replace_labels(AstNode& node, Labels labels);

// Asks for the memory of the node `node` points to (null or not), with its handle's counts just
// before it, ahead of a walk that reads it: in a large tree each node is a cache miss or two.
inline void prefetch_node(const AstNode* node) {
  const auto at = reinterpret_cast<std::uintptr_t>(node);
  __builtin_prefetch(reinterpret_cast<const void*>(at - 16));
  __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
}

// Calls f(i) for each index of `children` in order, having asked for the nodes a few places
// ahead, so that a walk over a large block does not wait for each child's memory in turn.
template <class F>
void for_each_index_prefetched(const AstRefs& children, F&& f) {
  constexpr std::size_t kAhead = 6;
  const std::size_t n = children.size();
  for (std::size_t i = 0; i < std::min(n, kAhead); ++i) prefetch_node(children[i].get());
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) prefetch_node(children[i + kAhead].get());
    f(i);
  }
}

// Keeps, in order, only the children of `compound` for which `keep` holds.
// Inline, as every block of a tree is filtered once: keep(const AstNode&) -> bool.
template <class Keep>
void filter_children(ast::Compound& compound, Keep&& keep) {
  AstRefs& children = compound.children;
  std::size_t kept = 0;
  for_each_index_prefetched(children, [&](std::size_t i) {
    if (!keep(*children[i])) return;
    if (kept != i) children[kept] = std::move(children[i]);
    ++kept;
  });
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(kept), children.end());
}

}  // namespace tarnwick
