// The builder and the clean-up on statement trees that the parser makes from real source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_payload.h"
#include "graph/from_ast.h"
#include "graph/testing/graph_listing.h"
#include "parser/parse.h"
#include "testing/goto_nowhere.h"

namespace tarnwick {
namespace {

using Lines = std::vector<std::string>;

// Runs the parser and then the conversion. A parse error is returned as it is, in the same result
// type, so callers check only once.
std::expected<Graph, ConversionError> convert(const std::string& source) {
  auto root = parse(source, std::nullopt);
  if (!root) return std::unexpected(std::move(root.error()));
  // The tree is moved out of root, but source is still needed here, as errors carry the name and
  // the text they point into.
  return from_ast(std::move(*root), source, "main.cpp");
}

// A program and the exact slots expected of it. With no name function given, GoogleTest numbers
// these rows from 0.
struct SourceCase {
  std::string source;
  Lines nodes;
  Lines edges;
};

class FromSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(FromSource, CleanGraph) {
  auto graph = convert(GetParam().source);
  ASSERT_TRUE(graph.has_value()) << graph.error().message();
  EXPECT_EQ(testing::node_list(*graph), GetParam().nodes);
  EXPECT_EQ(testing::edge_list(*graph), GetParam().edges);
}

// The first four programs expect the same lists as the hand-built trees in CleanGraph, so the
// parser has to produce trees of the same shape for the numbers to agree. A for without a
// condition gets the text true, while a while keeps its parentheses as written, (1). Either loop
// keeps its false exit to End, even though it never ends.
INSTANTIATE_TEST_SUITE_P(
    Graph, FromSource,
    ::testing::Values(
        SourceCase{"int main() {}", {"0 Begin", "1 End"}, {"0: 0 -> 1"}},
        SourceCase{"int main() { return 0; }",
                   {"0 Begin", "1 End", "4 Node return 0;"},
                   {"2: 4 -> 1", "3: 0 -> 4"}},
        SourceCase{"int main() { if (a > b) x = a; else x = b; return x; }",
                   {"0 Begin", "1 End", "4 Choice (a > b)", "7 Node x = a;", "9 Node x = b;",
                    "11 Node return x;"},
                   {"2: 9 -> 11", "3: 4 -> 7 true", "4: 7 -> 11", "5: 4 -> 9 false", "10: 11 -> 1",
                    "11: 0 -> 4"}},
        SourceCase{"int main() { switch (x) { case 1: a(); break; default: b(); case 2: c(); } }",
                   {"0 Begin", "1 End", "7 Choice (x) == 1", "8 Choice (x) == 2", "13 Node a();",
                    "15 Node break", "17 Node b();", "19 Node c();"},
                   {"0: 15 -> 1", "1: 8 -> 19 true", "4: 7 -> 8 false", "6: 13 -> 15", "7: 0 -> 7",
                    "10: 8 -> 17 false", "14: 17 -> 19", "15: 19 -> 1", "19: 7 -> 13 true"}},
        // Only the condition of the endless loop is left, looping onto itself.
        SourceCase{"int main() { for (;;) {} }",
                   {"0 Begin", "1 End", "6 Choice true"},
                   {"0: 6 -> 1 false", "9: 0 -> 6", "11: 6 -> 6 true"}},
        SourceCase{"int main() { while (1) {} }",
                   {"0 Begin", "1 End", "4 Choice (1)"},
                   {"0: 4 -> 1 false", "3: 4 -> 4 true", "9: 0 -> 4"}}));

// Here the goto comes from parsed text instead of a hand-built tree, and the message must be the
// same.
TEST(Graph, GotoToNowhereFromSource) {
  auto graph = convert(std::string(testing::kGotoNowhereSource));
  ASSERT_FALSE(graph.has_value());
  EXPECT_EQ(graph.error().message(), testing::kGotoNowhereMessage);
}

TEST(Graph, BreakOutsideLoopPointsAtItsStatement) {
  const std::string source = "int main() { a(); break; }";
  auto graph = convert(source);
  ASSERT_FALSE(graph.has_value());
  EXPECT_TRUE(is<error::UnexpectedBreak>(graph.error()));
  EXPECT_EQ(*graph.error().source(), (DiagnosticSource{"main.cpp", source}));
  // The text before a(); takes 13 characters, and a(); with the blank after it another 5, so
  // break; starts at 18. Its length of 6 includes the semicolon.
  EXPECT_EQ(*graph.error().span(), (DiagnosticSpan{18, 6}));
}

}  // namespace
}  // namespace tarnwick
