#include "graph/graph_size.h"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <vector>

namespace tarnwick {
namespace {

// The labels of the switch body's statements that are the switch's own case texts: they lead
// from the case junctions already counted.
std::uint64_t case_labels_found(const ast::Switch& choice) {
  std::uint64_t found = 0;
  for (const AstRef& statement : std::get<ast::Compound>(choice.body->kind).children) {
    if (!statement->labels) continue;
    for (const Label& label : *statement->labels)
      found += std::any_of(choice.cases.begin(), choice.cases.end(),
                           [&label](const Label& value) { return value.text == label.text; });
  }
  return found;
}

// What build() adds for one statement, not counting its children. Each goto and each label
// may add a junction for its label; a label already recorded adds none, so the count is an
// upper bound then.
GraphSize own_size(const AstNode& statement) {
  const std::uint64_t labels = statement.labels ? statement.labels->size() : 0;
  GraphSize size{labels, labels};
  std::visit(
      [&size](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        auto add = [&size](std::uint64_t nodes, std::uint64_t edges) {
          size.nodes += nodes;
          size.edges += edges;
        };
        if constexpr (std::is_same_v<K, ast::Compound>) {
          const std::uint64_t n = k.children.size();
          add(2 + (n > 0 ? n - 1 : 0), n == 0 ? 3 : 2);
        } else if constexpr (std::is_same_v<K, ast::If>) {
          add(k.alternative ? 4 : 3, 4);
        } else if constexpr (std::is_same_v<K, ast::While> || std::is_same_v<K, ast::DoWhile> ||
                             std::is_same_v<K, ast::RangeFor>) {
          add(3, 4);
        } else if constexpr (std::is_same_v<K, ast::For>) {
          add(5, 6);
        } else if constexpr (std::is_same_v<K, ast::Switch>) {
          const std::uint64_t cases = k.cases.size();
          const std::uint64_t values = static_cast<std::uint64_t>(std::count_if(
              k.cases.begin(), k.cases.end(), [](const Label& c) { return c.text != "default"; }));
          // The statements of its body that carry its case texts find them in its scope.
          add(cases + std::max<std::uint64_t>(values, 1) + 2 - case_labels_found(k),
              std::max<std::uint64_t>(2 * values, 1) + 2);
        } else if constexpr (std::is_same_v<K, ast::Try>) {
          const std::uint64_t handlers = k.handlers.size();
          add(2 + 2 * handlers, 2 + 2 * handlers);
        } else if constexpr (std::is_same_v<K, ast::Goto>) {
          add(1, 1);
        } else if constexpr (!std::is_same_v<K, ast::Dummy>) {
          add(1, 2);  // a box, entered and left
        }
      },
      statement.kind);
  return size;
}

}  // namespace

GraphSize builder_graph_size(const AstNode& root) {
  GraphSize total{2, 0};  // Begin and End
  std::vector<const AstNode*> pending{&root};
  while (!pending.empty()) {
    const AstNode* statement = pending.back();
    pending.pop_back();
    const GraphSize own = own_size(*statement);
    total.nodes += own.nodes;
    total.edges += own.edges;
    for_each_child_link(statement->kind, [&pending](const AstRef& child) {
      if (child) pending.push_back(child.get());
    });
  }
  return total;
}

}  // namespace tarnwick
