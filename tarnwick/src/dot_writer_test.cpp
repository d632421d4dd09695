#include "dot_writer.h"

#include <gtest/gtest.h>

#include "testing/example_graph.h"

namespace tarnwick {
namespace {

using testing::slot_graph;
using N = GraphNodeType;

TEST(WriteDot, KeepsSlotIndicesAndEdgeSlotOrder) {
  const Graph graph = testing::if_else_example_graph();
  EXPECT_EQ(write_dot(graph, true).value(), "digraph {\n" + std::string(testing::kIfElseDotBody));
  EXPECT_EQ(write_dot(graph, false).value(),
            "digraph {\ngraph [splines=polyline];\n" + std::string(testing::kIfElseDotBody));
}

TEST(WriteDot, BeginJoinedToEnd) {
  EXPECT_EQ(write_dot(testing::begin_end_graph(), true).value(),
            "digraph {\n"
            "D0 [shape=box, style=rounded, label=\"begin\"];\n"
            "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
            "D0 -> D1;\n"
            "}\n");
}

TEST(WriteDot, SelfLoopAndParallelBranches) {
  const Graph graph = slot_graph(
      {N::begin(), N::end(), N::choice("")},
      {GraphEdge{0, 2, EdgeType::normal()}, GraphEdge{2, 2, EdgeType::branch(true)},
       GraphEdge{2, 1, EdgeType::branch(false)}, GraphEdge{2, 1, EdgeType::branch(false)}});
  EXPECT_EQ(write_dot(graph, true).value(),
            "digraph {\n"
            "D0 [shape=box, style=rounded, label=\"begin\"];\n"
            "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
            "D2 [shape=diamond, label=\"?\"];\n"
            "D0 -> D2;\n"
            "D2:s -> D2:n [xlabel=Y];\n"
            "D2:e -> D1:n [xlabel=N];\n"
            "D2:e -> D1:n [xlabel=N];\n"
            "}\n");
}

TEST(EscapeDotLabel, DoublesBackslashesAndEscapesQuotesOnly) {
  struct Case {
    std::string_view text, label;
  };
  const Case cases[] = {
      {"", ""},
      {R"(puts("a\n");)", R"(puts(\"a\\n\");)"},
      {R"(printf("\"%s\"", s);)", R"(printf(\"\\\"%s\\\"\", s);)"},
      {R"(c = '\\';)", R"(c = '\\\\';)"},
      {"f(a,\n  b);", "f(a,\n  b);"},
      {"x\t= \"\xE6\xBC\xA2\xE5\xAD\x97\";\r", "x\t= \\\"\xE6\xBC\xA2\xE5\xAD\x97\\\";\r"},
      {"{ } < > | & ; %", "{ } < > | & ; %"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_dot_label(c.text), c.label) << c.text;
}

TEST(WriteDot, EscapesStatementAndConditionTexts) {
  const Graph graph = slot_graph(
      {N::begin(), N::end(), N::choice(R"(s == "\\")"), N::node("puts(\"a\\n\");\nx++;")}, {});
  EXPECT_EQ(write_dot(graph, true).value(),
            "digraph {\n"
            "D0 [shape=box, style=rounded, label=\"begin\"];\n"
            "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
            "D2 [shape=diamond, label=\"s == \\\"\\\\\\\\\\\"?\"];\n"
            "D3 [shape=box, label=\"puts(\\\"a\\\\n\\\");\nx++;\"];\n"
            "}\n");
}

}  // namespace
}  // namespace tarnwick
