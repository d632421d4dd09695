#include "ast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

AstRef simple(std::string text) {
  return make_node(ast::Simple{std::move(text)}, {});
}

TEST(Ast, MakeNodeKeepsKindAndRangeWithoutLabels) {
  AstRef node = make_node(ast::Return{"return 1;"}, {4, 13});
  ASSERT_TRUE(std::holds_alternative<ast::Return>(node->kind));
  EXPECT_EQ(std::get<ast::Return>(node->kind).text, "return 1;");
  EXPECT_EQ(node->range, (ByteRange{4, 13}));
  EXPECT_FALSE(node->labels);
}

TEST(Ast, ReplaceLabelsReplacesTheWholeList) {
  AstRef node = simple("x++;");
  replace_labels(*node, {{"again", 0}, {"retry", 7}});
  replace_labels(*node, {{"1", 5}});
  ASSERT_TRUE(node->labels);
  EXPECT_EQ(*node->labels, (Labels{{"1", 5}}));
}

TEST(Ast, FilterChildrenKeepsTheOrderOfThoseKept) {
  ast::Compound block{{simple("a;"), make_node(ast::Dummy{}, {}), simple("b;"),
                       make_node(ast::Dummy{}, {}), simple("c;")}};
  filter_children(block,
                  [](const AstNode& n) { return !std::holds_alternative<ast::Dummy>(n.kind); });
  std::vector<std::string> texts;
  for (const AstRef& child : block.children)
    texts.push_back(std::get<ast::Simple>(child->kind).text);
  EXPECT_EQ(texts, (std::vector<std::string>{"a;", "b;", "c;"}));
}

// Links `child` under `parent` as the only child, through the link each kind has.
void link(AstNode& parent, AstRef child) {
  bool linked = false;
  for_each_child_link(parent.kind, [&](AstRef& link) {
    if (!linked && !link) link = std::move(child), linked = true;
  });
  if (!linked) std::get<ast::Compound>(parent.kind).children.push_back(std::move(child));
}

TEST(Ast, DroppingTheRootOfAnyDepthReleasesEverything) {
  constexpr int kDepth = 1'000'000;
  AstRef root = make_node(ast::Compound{}, {});
  AstRef shared_leaf = simple("kept;");
  AstNode* innermost = root.get();
  for (int i = 0; i < kDepth; ++i) {
    AstKind kinds[] = {ast::Compound{},
                       ast::If{"(a)", nullptr, simple("b;")},
                       ast::While{"(w)", nullptr},
                       ast::DoWhile{"(d)", nullptr},
                       ast::For{"", "true", "", nullptr},
                       ast::Switch{"(s)", {}, nullptr}};
    AstRef next = make_node(std::move(kinds[i % 6]), {});
    AstNode* next_raw = next.get();
    link(*innermost, std::move(next));
    innermost = next_raw;
  }
  link(*innermost, shared_leaf);
  root.reset();
  // A node with another handle outlives the tree, whole.
  EXPECT_EQ(shared_leaf.use_count(), 1);
  EXPECT_EQ(std::get<ast::Simple>(shared_leaf->kind).text, "kept;");
}

// The number of nodes reachable from `node`, itself included.
int count_nodes(const AstNode& node) {
  int count = 1;
  std::vector<const AstNode*> pending{&node};
  while (!pending.empty()) {
    const AstNode* next = pending.back();
    pending.pop_back();
    for_each_child_link(next->kind, [&](const AstRef& child) {
      if (child) ++count, pending.push_back(child.get());
    });
  }
  return count;
}

TEST(Ast, DroppingAWideTreeKeepsTheSubtreesHeldElsewhereWhole) {
  // Blocks of blocks and ifs with both branches, some of whose links are empty; the subtree
  // under one inner node and one leaf are held by other handles too.
  AstRef root = make_node(ast::Compound{}, {});
  AstRef kept_subtree, kept_leaf;
  for (int i = 0; i < 300; ++i) {
    AstRef branch = make_node(ast::If{"(a)", nullptr, simple("b;")}, {});
    AstNode* tip = branch.get();
    for (int d = 0; d < 200; ++d) {
      AstRef next = make_node(d % 3 ? AstKind(ast::Compound{{simple("x;"), nullptr}})
                                    : AstKind(ast::If{"(c)", nullptr, nullptr}),
                              {});
      if (i == 150 && d == 100) kept_subtree = next;
      AstNode* next_raw = next.get();
      link(*tip, std::move(next));
      tip = next_raw;
    }
    if (i == 299) kept_leaf = std::get<ast::If>(branch->kind).alternative;
    std::get<ast::Compound>(root->kind).children.push_back(std::move(branch));
  }
  const int kept_size = count_nodes(*kept_subtree);
  root.reset();
  EXPECT_EQ(kept_subtree.use_count(), 1);
  EXPECT_EQ(count_nodes(*kept_subtree), kept_size);
  EXPECT_GT(kept_size, 100);
  EXPECT_EQ(kept_leaf.use_count(), 1);
  EXPECT_EQ(std::get<ast::Simple>(kept_leaf->kind).text, "b;");
}

// Nodes made from a pool: several blocks' worth, a tree nested deep, nodes (and their labels)
// that outlive the scope and the tree, and nodes from the heap mixed in. Under the sanitizers a
// pool freed too early shows as a use after free, one never freed as a leak.
TEST(Ast, PooledNodesLiveUntilTheirLastHandleGoes) {
  constexpr int kNodes = 100'000;
  AstRef kept;
  AstRef root;
  {
    const NodePoolScope outer;
    root = make_node(ast::Compound{}, {0, 1});
    {
      const NodePoolScope inner;  // the innermost scope is used
      kept = simple("kept;");
      replace_labels(*kept, {{"k", 1}});
    }
    auto& children = std::get<ast::Compound>(root->kind).children;
    AstRef chain = make_node(ast::While{"(w)", nullptr}, {});
    AstNode* innermost = chain.get();
    for (int i = 0; i < kNodes; ++i) {
      children.push_back(simple(std::to_string(i) + ";"));
      if (i % 1000 == 0) replace_labels(*children.back(), {{"L" + std::to_string(i), 0}});
      AstRef next = make_node(ast::While{"(w)", nullptr}, {});
      AstNode* next_raw = next.get();
      link(*innermost, std::move(next));
      innermost = next_raw;
    }
    children.push_back(std::move(chain));
  }
  auto& children = std::get<ast::Compound>(root->kind).children;
  children.push_back(simple("from the heap;"));
  ASSERT_EQ(children.size(), kNodes + 2u);
  EXPECT_EQ(std::get<ast::Simple>(children[kNodes - 1]->kind).text, "99999;");
  ASSERT_TRUE(children[5000]->labels);
  EXPECT_EQ(children[5000]->labels->front().text, "L5000");
  EXPECT_EQ(std::get<ast::Simple>(children.back()->kind).text, "from the heap;");
  root.reset();
  EXPECT_EQ(std::get<ast::Simple>(kept->kind).text, "kept;");
  ASSERT_TRUE(kept->labels);
  EXPECT_EQ(*kept->labels, (Labels{{"k", 1}}));
  EXPECT_EQ(kept.use_count(), 1);
}

}  // namespace
}  // namespace tarnwick
