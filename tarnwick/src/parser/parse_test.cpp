/*
 * Drives parse with whole sources and compares the printed tree, or the kind and message of the
 * error. The tables cover which function is picked, what the clean-up drops, which of several
 * errors wins and where bytes that are not UTF-8 are tolerated. The last tests build sources
 * nested 100,000 deep with nested, and depth_of measures the resulting tree; recursion per level
 * anywhere on the way would risk overflowing the stack.
 */
#include "parser/parse.h"
#include "error_payload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/testing/ast_printer.h"

namespace tarnwick {
namespace {

using testing::print_result;

TEST(Parse, ChartsTheTargetsBodyAfterCleanUp) {
  struct Case {
    std::string_view source;
    std::optional<std::string_view> target;
    std::string_view tree;
  };
  // Two spaces of indent mark one level of the tree. The `#if` case loses `f();` as well: the
  // whole conditional group is left out, not just its directives.
  const Case cases[] = {
      {"int main() {}", std::nullopt, "Compound\n"},
      {"int twice(int v) { return 2 * v; } int main() { return twice(1); }", std::nullopt,
       "Compound\n  Return \"return twice(1);\"\n"},
      {"int twice(int v) { return 2 * v; } int main() { return twice(1); }", "twice",
       "Compound\n  Return \"return 2 * v;\"\n"},
      // Comments and untranslated statements go, with the labels they carried.
      {"int main() { // c\n  a: try {} catch (...) {}\n  { /* only */ throw 1; }\n  ;\n}",
       std::nullopt, "Compound\n  Compound\n  Simple \";\"\n"},
      {"int main() {\n#if X\n  f();\n#endif\n  g();\n}", std::nullopt,
       "Compound\n  Simple \"g();\"\n"},
      // A syntax error costs only the part the grammar wrapped in an ERROR node.
      {"int main() { x = ; y(); }", std::nullopt, "Compound\n  Simple \"y();\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(print_result(parse(c.source, c.target)), c.tree);
  }
}

TEST(Parse, FailsWithTheFirstErrorInSourceOrder) {
  struct Case {
    std::string_view source;
    std::optional<std::string_view> target;
    ErrorKind kind;
    std::string_view message;
  };
  constexpr ErrorKind kNotFound = ErrorKind::TargetFunctionNotFound;
  constexpr ErrorKind kNoChild = ErrorKind::ChildNotFound;
  constexpr ErrorKind kNotUtf8 = ErrorKind::NodeTextNotUtf8;
  // A `switch` with an empty block gives ChildNotFound, and a comment inside does not change that.
  // The not-found cases show that a declaration without a body, a name in other case and a
  // function inside a namespace do not match. The struct case shows that a definition ahead of the
  // target can fail the search by itself.
  const Case cases[] = {
      {"", std::nullopt, kNotFound, "target function not found"},
      {"int main();", std::nullopt, kNotFound, "target function not found"},
      {"int main() {}", "Main", kNotFound, "target function not found"},
      {"namespace n { int f() {} int main() {} }", std::nullopt, kNotFound,
       "target function not found"},
      {"struct A { A() = default; }; int main() {}", std::nullopt, kNoChild, "child not found"},
      {"int main() { switch (c) {} }", std::nullopt, kNoChild, "child not found"},
      {"int main() { switch (c) { /* only */ } }", std::nullopt, kNoChild, "child not found"},
      {"int main() { while (a) { if (b) switch (c) {} } }", std::nullopt, kNoChild,
       "child not found"},
      {"int main() { s = \"\xff\"; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { return \"\xff\"; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { const char* s = \"\xff\"; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { if (s == \"\xff\") ; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { while (s == \"\xff\") ; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { do ; while (s == \"\xff\"); }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { for (s = \"\xff\";;) ; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { for (; s != \"\xff\";) ; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { for (;; s = \"\xff\") ; }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { switch (s == \"\xff\") { case 1: ; } }", std::nullopt, kNotUtf8,
       "transparent"},
      {"int main() { switch (c) { case '\xff': ; } }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { a: s = \"\xff\"; }", std::nullopt, kNotUtf8, "transparent"},
      // Which error wins follows the order in which texts are taken and statements translated.
      {"int main() { switch (c) {} s = \"\xff\"; }", std::nullopt, kNoChild, "child not found"},
      {"int main() { if (s == \"\xff\") switch (c) {} }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { for (s = \"\xff\";;) switch (c) {} }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { switch (s == \"\xff\") {} }", std::nullopt, kNotUtf8, "transparent"},
      {"int main() { switch (c) { case '\xff': switch (d) {} } }", std::nullopt, kNotUtf8,
       "transparent"},
      {"int main() { switch (c) { case 1: switch (d) {} case '\xff': ; } }", std::nullopt, kNoChild,
       "child not found"},
      // The translation's error ends the call; later candidates are not tried.
      {"int main() { switch (c) {} } int main() {}", std::nullopt, kNoChild, "child not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto result = parse(c.source, c.target);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), c.kind);
    EXPECT_EQ(result.error().message(), c.message);
  }
}

TEST(Parse, AcceptsBytesThatAreNotUtf8OutsideTheTextsItTakes) {
  // The bad byte sits in a comment, in a function that is not the target, or in a statement or
  // loop head whose text the tree does not keep.
  const std::string_view sources[] = {
      "int main() { /* \xff */ x(); }",
      "int main() { x(); } // \xff",
      "int f() { s = \"\xff\"; } int main() { x(); }",
      "int main() { throw \"\xff\"; x(); }",
      "int main() {\n#ifdef A\n  s = \"\xff\";\n#endif\n  x();\n}",
      "int main() { for (auto c : \"\xff\") ; x(); }",
      // Break and continue keep fixed words, not their source.
      "int main() { x(); break /* \xff */; }",
  };
  for (std::string_view source : sources) {
    SCOPED_TRACE(source);
    auto result = parse(source, std::nullopt);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(print_result(result).find("\xff"), std::string::npos);
  }
}

// The number of nodes on the longest path from the root down.
std::size_t depth_of(const AstNode& root) {
  std::size_t deepest = 0;
  // An explicit stack, because the trees measured here can be 200,002 levels deep. The root counts
  // as 1 and its children as 2; null links are skipped.
  std::vector<std::pair<const AstNode*, std::size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    // Copied out, not bound by reference: pop_back destroys the entry, and the pushes may move the
    // rest.
    auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    auto push = [&pending, depth](const AstRef& child) {
      if (child) pending.emplace_back(child.get(), depth + 1);
    };
    for_each_child_link(node->kind, push);
  }
  return deepest;
}

// A recipe for nested source: `open` and `close` are repeated around `inner`, and nodes_per_level
// says how many levels one repetition adds to the tree's longest path.
struct Nesting {
  std::string_view name, open, inner, close;
  std::size_t nodes_per_level;
};

// With the whiles recipe and depth 2 this gives `int main() { while (a) while (a) x++; }`.
std::string nested(const Nesting& n, std::size_t depth) {
  std::string source = "int main() { ";
  for (std::size_t i = 0; i < depth; ++i) source += n.open;
  source += n.inner;
  for (std::size_t i = 0; i < depth; ++i) source += n.close;
  return source + " }";
}

TEST(Parse, TranslatesNestingOfAnyDepth) {
  constexpr std::size_t kDepth = 100'000;
  // A switch adds 2, its own node and the block under it. A label adds 0, being stored on the
  // statement it marks. In the else-ifs the longest path runs down the else branches, past the
  // shallow `x();`.
  const Nesting nestings[] = {
      {"blocks", "{ ", "x++;", " }", 1},
      {"ifs", "if (a) ", "x++;", "", 1},
      {"else-ifs", "if (a) x(); else ", "y();", "", 1},
      {"whiles", "while (a) ", "x++;", "", 1},
      {"dos", "do ", "x++;", " while (a);", 1},
      {"fors", "for (;;) ", "x++;", "", 1},
      {"switches", "switch (a) { case 1: ", "x++;", " }", 2},
      {"labels", "a: ", "x++;", "", 0},
  };
  for (const Nesting& n : nestings) {
    SCOPED_TRACE(n.name);
    auto result = parse(nested(n, kDepth), std::nullopt);
    ASSERT_TRUE(result) << result.error().message();
    // The 2 stands for the function's block and the innermost statement: 100,002 for blocks,
    // 200,002 for switches, and just 2 for labels.
    EXPECT_EQ(depth_of(**result), 2 + n.nodes_per_level * kDepth);
  }
}

TEST(Parse, FailsCleanlyDeepDown) {
  // The error arises beneath 100,000 open blocks, so both reporting it and releasing what was
  // built must do without deep recursion.
  auto result = parse(nested({"blocks", "{ ", "switch (c) {}", " }", 1}, 100'000), std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_TRUE(is<error::ChildNotFound>(result.error()));
}

}  // namespace
}  // namespace tarnwick
