/*
 * Builds statement trees by hand, runs remove_dummies on them in place and compares what is left.
 * The rule under test is that a placeholder goes when it is a block's child and stays when a
 * statement links to it directly as a branch or body. The list that remove_dummies returns is not
 * looked at here.
 */
#include "parser/remove_dummies.h"

#include <gtest/gtest.h>

#include <vector>

#include "parser/testing/ast_printer.h"

namespace tarnwick {
namespace {

using testing::print_ast;

AstRef dummy() {
  return make_node(ast::Dummy{}, {});
}
AstRef simple(std::string text) {
  return make_node(ast::Simple{std::move(text)}, {});
}
AstRef compound(AstRefs children) {
  return make_node(ast::Compound{std::move(children)}, {});
}

TEST(RemoveDummies, DropsPlaceholdersFromEveryBlockAtAnyPlace) {
  AstRef labeled = dummy();
  // A label does not save a placeholder: `gone` must not show up in the printed tree.
  replace_labels(*labeled, {{"gone", 0}});
  AstRef root = compound({
      dummy(),
      simple("a;"),
      labeled,
      compound({dummy(), dummy()}),
      make_node(ast::If{"(c)", compound({dummy(), simple("b;")}), compound({dummy()})}, {}),
      make_node(ast::While{"(w)", compound({simple("c;"), dummy()})}, {}),
      make_node(ast::DoWhile{"(d)", compound({dummy()})}, {}),
      make_node(ast::For{"", "true", "", compound({dummy()})}, {}),
      make_node(ast::Switch{"(s)", {{"1", 0}}, compound({dummy(), simple("d;")})}, {}),
      dummy(),
  });
  remove_dummies(*root);
  EXPECT_EQ(print_ast(*root),
            "Compound\n"
            "  Simple \"a;\"\n"
            "  Compound\n"
            "  If \"(c)\"\n"
            "    Compound\n"
            "      Simple \"b;\"\n"
            "    Compound\n"
            "  While \"(w)\"\n"
            "    Compound\n"
            "      Simple \"c;\"\n"
            "  DoWhile \"(d)\"\n"
            "    Compound\n"
            "  For \"\" \"true\" \"\"\n"
            "    Compound\n"
            "  Switch \"(s)\" cases [\"1\"]\n"
            "    Compound\n"
            "      Simple \"d;\"\n");
}

TEST(RemoveDummies, KeepsPlaceholdersThatAreBranchesOrBodies) {
  // The placeholders hang directly from the if and the loops, so the root is the only block to
  // filter, and its own children are real statements.
  AstRef root = compound({
      make_node(ast::If{"(c)", dummy(), dummy()}, {}),
      make_node(ast::While{"(w)", dummy()}, {}),
      make_node(ast::DoWhile{"(d)", dummy()}, {}),
      make_node(ast::For{"", "true", "", dummy()}, {}),
  });
  remove_dummies(*root);
  EXPECT_EQ(print_ast(*root),
            "Compound\n"
            "  If \"(c)\"\n    Dummy\n    Dummy\n"
            "  While \"(w)\"\n    Dummy\n"
            "  DoWhile \"(d)\"\n    Dummy\n"
            "  For \"\" \"true\" \"\"\n    Dummy\n");
}

TEST(RemoveDummies, CleansTreesOfAnyDepth) {
  constexpr int kDepth = 100'000;
  AstRef root = compound({dummy()});
  AstNode* innermost = root.get();
  for (int i = 0; i < kDepth; ++i) {
    AstRef inner = compound({dummy(), dummy()});
    // Taken before the move, which gives `inner` away; the node itself stays where it is, so the
    // pointer holds.
    AstNode* next = inner.get();
    std::get<ast::Compound>(innermost->kind).children.push_back(std::move(inner));
    innermost = next;
  }
  remove_dummies(*root);
  // The innermost block had two placeholders and ends empty. The root had one beside the nested
  // block, so 1 child remains.
  EXPECT_TRUE(std::get<ast::Compound>(innermost->kind).children.empty());
  EXPECT_EQ(std::get<ast::Compound>(root->kind).children.size(), 1u);
}

}  // namespace
}  // namespace tarnwick
