/*
 * Compares the writer's output with exact strings for a whole example graph and for single labels,
 * and checks that a junction gives an error.
 */
#include "mermaid_writer.h"

#include <gtest/gtest.h>

#include "error_payload.h"
#include "testing/example_graph.h"

namespace tarnwick {
namespace {

using N = GraphNodeType;

// The numbers are slot indices, hence the gap from D1 to D4; edges follow their own slots, not
// their sources.
TEST(WriteMermaid, SameNodesAndEdgesAsTheDotTextInTheSameOrder) {
  EXPECT_EQ(write_mermaid(testing::if_else_example_graph()).value(),
            "flowchart TD\n"
            "D0(\"begin\")\n"
            "D1(\"end\")\n"
            "D4{\"(a #gt; b)?\"}\n"
            "D7[\"x = a;\"]\n"
            "D9[\"x = b;\"]\n"
            "D11[\"return x;\"]\n"
            "D9 --> D11\n"
            "D4 -->|Y| D7\n"
            "D7 --> D11\n"
            "D4 -->|N| D9\n"
            "D11 --> D1\n"
            "D0 --> D4\n");
}

TEST(WriteMermaid, EscapesWhatMermaidOrHtmlWouldRead) {
  struct Case {
    std::string_view text, escaped;
  };
  // An entity already in the input has its # escaped, so it shows as typed. The NUL case passes
  // its length, 6, since a view of the bare literal would end at the NUL.
  const Case cases[] = {
      {"puts(\"a\\n\");", "puts(#quot;a#92;n#quot;);"},
      {"#define X 1", "#35;define X 1"},
      {"if (a < b && c > d)", "if (a #lt; b #amp;#amp; c #gt; d)"},
      {"x[i] = {1}; y = (2);", "x[i] = {1}; y = (2);"},
      {"a = #lt;;", "a = #35;lt;;"},
      {"f(a,\n  b);", "f(a,<br>  b);"},
      {"f(a,\r\n  b);\rg();", "f(a,<br>  b);<br>g();"},
      {std::string_view("a\0b\x1b\tc", 6), "a b \tc"},
      {"printf(\"你好, é\");", "printf(#quot;你好, é#quot;);"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_mermaid_label(c.text), c.escaped) << c.text;
}

TEST(WriteMermaid, RefusesAGraphWithAJunction) {
  const Graph graph = testing::slot_graph({N::begin(), N::end(), N::dummy()},
                                          {GraphEdge{0, 2, EdgeType::normal()}});
  auto text = write_mermaid(graph);
  // Ends the test on a value, as error() may only be called when an error is held.
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error().kind(), ErrorKind::UnexpectedDummyGraphNode);
}

}  // namespace
}  // namespace tarnwick
