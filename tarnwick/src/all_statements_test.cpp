// Charts with every statement: range-based for, throw, try/catch, preprocessor conditionals,
// coroutines; node numbers and edge order as the builder makes them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tarnwick/generate.h"

namespace tarnwick {
namespace {

// The views point at string literals, which live for the whole program, so a row owns no text and
// copying one is cheap.
struct Case {
  std::string_view what;
  // Has to define a function called main, since the test sets no function name and the default is
  // "main"; the coroutine row therefore declares `task main()`.
  std::string_view source;
  // Leaves out the graph's closing brace, which the comparison appends.
  std::string_view dot;  // after the begin and end nodes
};

// Opens each expected text. The begin and end nodes come out the same whatever the function holds,
// so the rows start at their first statement's node.
constexpr std::string_view kTerminals =
    "digraph {\n"
    "D0 [shape=box, style=rounded, label=\"begin\"];\n"
    "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n";

// Compares whole texts, so a change in node numbering or edge order fails here even if the drawn
// chart would look the same. Numbers have gaps and edges don't follow source order: in the throw
// row the nodes are D4, D7 and D9, and the edge from begin, D0 -> D4, comes last.
TEST(AllStatements, ChartsEachKindExactly) {
  // In the try row the block's last box leads to the first handler's decision (D10 -> D11), N
  // passes to the next handler (D11 to D16), and N from the last one goes to the statement after
  // the try (D16 to D22). In the #ifdef row no macro is evaluated: a(), b() and c() all get boxes.
  const Case cases[] = {
      {"a range-based for: break leaves it, continue asks the head again",
       "int main() { for (auto x : v) { if (x < 0) break; if (x == 0) continue; f(x); } "
       "return 0; }",
       "D4 [shape=diamond, label=\"for (auto x : v)?\"];\n"
       "D9 [shape=diamond, label=\"(x < 0)?\"];\n"
       "D12 [shape=box, label=\"break\"];\n"
       "D14 [shape=diamond, label=\"(x == 0)?\"];\n"
       "D17 [shape=box, label=\"continue\"];\n"
       "D19 [shape=box, label=\"f(x);\"];\n"
       "D21 [shape=box, label=\"return 0;\"];\n"
       "D12 -> D21;\n"
       "D4:e -> D21:n [xlabel=N];\n"
       "D9:e -> D14:n [xlabel=N];\n"
       "D14:e -> D19:n [xlabel=N];\n"
       "D9:s -> D12:n [xlabel=Y];\n"
       "D19 -> D4;\n"
       "D17 -> D4;\n"
       "D14:s -> D17:n [xlabel=Y];\n"
       "D4:s -> D9:n [xlabel=Y];\n"
       "D21 -> D1;\n"
       "D0 -> D4;\n"},
      {"a throw inside an if leads to the end",
       "int main() { if (!p) throw std::invalid_argument(\"p\"); return *p; }",
       "D4 [shape=diamond, label=\"(!p)?\"];\n"
       "D7 [shape=box, label=\"throw std::invalid_argument(\\\"p\\\");\"];\n"
       "D9 [shape=box, label=\"return *p;\"];\n"
       "D4:e -> D9:n [xlabel=N];\n"
       "D7 -> D1;\n"
       "D4:s -> D7:n [xlabel=Y];\n"
       "D9 -> D1;\n"
       "D0 -> D4;\n"},
      {"try with two catches: the block, then one decision per handler",
       "int main() { try { f(); g(); } catch (const std::exception &e) { log(e); } "
       "catch (...) { return 1; } return 0; }",
       "D8 [shape=box, label=\"f();\"];\n"
       "D10 [shape=box, label=\"g();\"];\n"
       "D11 [shape=diamond, label=\"catch (const std::exception &e)?\"];\n"
       "D15 [shape=box, label=\"log(e);\"];\n"
       "D16 [shape=diamond, label=\"catch (...)?\"];\n"
       "D20 [shape=box, label=\"return 1;\"];\n"
       "D22 [shape=box, label=\"return 0;\"];\n"
       "D16:e -> D22:n [xlabel=N];\n"
       "D10 -> D11;\n"
       "D15 -> D22;\n"
       "D0 -> D8;\n"
       "D11:s -> D15:n [xlabel=Y];\n"
       "D8 -> D10;\n"
       "D11:e -> D16:n [xlabel=N];\n"
       "D16:s -> D20:n [xlabel=Y];\n"
       "D20 -> D1;\n"
       "D22 -> D1;\n"},
      {"nested #ifdef and #else: Y into the branch, N to the #else",
       "int main() {\n#ifdef A\n#ifndef B\n  a();\n#else\n  b();\n#endif\n#else\n  c();\n"
       "#endif\n  return 0;\n}",
       "D4 [shape=diamond, label=\"#ifdef A?\"];\n"
       "D9 [shape=diamond, label=\"#ifndef B?\"];\n"
       "D14 [shape=box, label=\"a();\"];\n"
       "D18 [shape=box, label=\"b();\"];\n"
       "D22 [shape=box, label=\"c();\"];\n"
       "D24 [shape=box, label=\"return 0;\"];\n"
       "D14 -> D24;\n"
       "D18 -> D24;\n"
       "D9:s -> D14:n [xlabel=Y];\n"
       "D9:e -> D18:n [xlabel=N];\n"
       "D22 -> D24;\n"
       "D4:s -> D9:n [xlabel=Y];\n"
       "D4:e -> D22:n [xlabel=N];\n"
       "D24 -> D1;\n"
       "D0 -> D4;\n"},
      {"a labeled try: a goto from its handler enters the try block again",
       "int main() { again: try { f(); } catch (int n) { if (n) goto again; } return 0; }",
       "D9 [shape=box, label=\"f();\"];\n"
       "D10 [shape=diamond, label=\"catch (int n)?\"];\n"
       "D14 [shape=diamond, label=\"(n)?\"];\n"
       "D18 [shape=box, label=\"return 0;\"];\n"
       "D10:e -> D18:n [xlabel=N];\n"
       "D14:e -> D18:n [xlabel=N];\n"
       "D0 -> D9;\n"
       "D10:s -> D14:n [xlabel=Y];\n"
       "D9 -> D10;\n"
       "D14:s -> D9:n [xlabel=Y];\n"
       "D18 -> D1;\n"},
      {"co_return leads to the end, co_yield goes on",
       "task main() { if (done) co_return 1; co_yield 2; co_return 3; }",
       "D4 [shape=diamond, label=\"(done)?\"];\n"
       "D7 [shape=box, label=\"co_return 1;\"];\n"
       "D9 [shape=box, label=\"co_yield 2;\"];\n"
       "D11 [shape=box, label=\"co_return 3;\"];\n"
       "D4:e -> D9:n [xlabel=N];\n"
       "D9 -> D11;\n"
       "D7 -> D1;\n"
       "D4:s -> D7:n [xlabel=Y];\n"
       "D11 -> D1;\n"
       "D0 -> D4;\n"},
  };
  for (const Case& c : cases) {
    // The rows share the assertions below, so this text is what tells a failure's row.
    SCOPED_TRACE(c.what);
    auto dot = generate(c.source, {.all_statements = true});
    // Stops the whole test at the first row that fails to convert, because reading *dot without a
    // value is undefined; later rows then don't run. The message is built only on failure.
    ASSERT_TRUE(dot.has_value()) << dot.error().message();
    // A mismatch is recorded and the loop goes on to the next row.
    EXPECT_EQ(*dot, std::string(kTerminals) + std::string(c.dot) + "}\n");
  }
}

// A while holds its body as one child link, so an unbraced range-based for there has no
// surrounding block it could be dropped from.
TEST(AllStatements, UnbracedBodiesThatFailedWithoutTheOptionChart) {
  const std::string_view source = "int main() { while (a) for (auto x : v) f(x); }";
  // Calling error() presumes that the conversion fails; on a result with a value it would be
  // undefined.
  EXPECT_EQ(generate(source).error().kind(), ErrorKind::UnexpectedDummyAstNode);
  // Checks success alone, not the chart's text.
  EXPECT_TRUE(generate(source, {.all_statements = true}).has_value());
}

}  // namespace
}  // namespace tarnwick
