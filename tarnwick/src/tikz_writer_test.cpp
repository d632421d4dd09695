/*
 * Pins the exact text that write_tikz and tikz_verbatim produce. The document tests write a small
 * graph and compare the result with TIKZ_PREAMBLE, the node and edge lines, and TIKZ_CLOSING, so
 * one changed blank or line break fails them. The verbatim tests call tikz_verbatim directly, with
 * texts that force the choice of another delimiter or a split.
 */
#include "tikz_writer.h"

#include <gtest/gtest.h>

#include "testing/example_graph.h"

namespace tarnwick {
namespace {

using testing::slot_graph;
using N = GraphNodeType;

TEST(WriteTikz, FixedTextsHaveTheirSizesAndEnds) {
  EXPECT_EQ(TIKZ_PREAMBLE.size(), 624u);
  EXPECT_TRUE(TIKZ_PREAMBLE.starts_with("\n\\documentclass[tikz,border=10pt]{standalone}\n"));
  // The preamble ends in an indent, not a line break, so the first node follows on that same line.
  EXPECT_TRUE(TIKZ_PREAMBLE.ends_with("sibling distance=3cm] {\n  "));
  EXPECT_EQ(TIKZ_CLOSING, "\n}\n\\end{document}\n  ");
}

TEST(WriteTikz, BeginJoinedToEndIs778Bytes) {
  const std::string document = write_tikz(testing::begin_end_graph()).value();
  // Preamble, Begin node, End node, edge and closing, in bytes.
  EXPECT_EQ(document.size(), 624u + 55 + 53 + 26 + 20);
  EXPECT_EQ(document, std::string(TIKZ_PREAMBLE) +
                          "\\node[draw] (D0) [rounded rectangle, block] { Begin };\n"
                          "\\node[draw] (D1) [rounded rectangle, block] { End };\n"
                          "\\draw (D0) edge[->] (D1);\n" +
                          std::string(TIKZ_CLOSING));
}

TEST(WriteTikz, KeepsSlotIndicesAndEdgeSlotOrder) {
  EXPECT_EQ(write_tikz(testing::if_else_example_graph()).value(),
            std::string(TIKZ_PREAMBLE) + std::string(testing::kIfElseTikzLines) +
                std::string(TIKZ_CLOSING));
}

TEST(WriteTikz, StatementSpanningLinesStaysOnItsNodeLine) {
  const Graph graph = slot_graph({N::begin(), N::end(), N::node("f(a,\n  b);")}, {});
  const std::string document = write_tikz(graph).value();
  // The line break turns into one blank and the two blanks of indentation stay, hence three. The
  // leading \n of the search text matches because D2 is not the first node.
  EXPECT_NE(document.find("\n\\node[draw] (D2) [rectangle, block] { \\spverb$f(a,   b);$ };\n"),
            std::string::npos);
}

TEST(TikzVerbatim, PicksADelimiterTheTextLacks) {
  struct Case {
    std::string_view text, verbatim;
  };
  const Case cases[] = {
      {"", "\\spverb$$"},
      {"x = a;", "\\spverb$x = a;$"},
      // Percent signs and backslashes are set as written inside the verbatim argument.
      {R"(printf("%d\n", x); // 100%)", R"(\spverb$printf("%d\n", x); // 100%$)"},
      {"a\nb\n", "\\spverb$a b $"},
      {"a\r\nb\rc\n\r", "\\spverb$a b c  $"},
      {"\t\x01\x1b\x7f\xc3\xa9", "\\spverb$\t   \xc3\xa9$"},
      {"p = \"$\";", "\\spverb|p = \"$\";|"},
      {"s = \"$|\";", "\\spverb!s = \"$|\";!"},
      {"$|!+@", "\\spverb=$|!+@="},
  };
  // CR LF counts as one break and gives one blank, while \n\r gives two.
  for (const Case& c : cases) EXPECT_EQ(tikz_verbatim(c.text), c.verbatim) << c.text;
}

TEST(TikzVerbatim, TextHoldingEveryDelimiterIsSplitIntoPieces) {
  const std::string_view delimiters = "$|!+@=/:;?.,'\"-<>()[]`";
  const std::string text = "x " + std::string(delimiters) + " y";
  // The first piece runs up to the delimiter that occurs last, and the rest takes the first
  // delimiter it lacks.
  EXPECT_EQ(tikz_verbatim(text), "\\spverb`x $|!+@=/:;?.,'\"-<>()[]`\\spverb$` y$");
}

}  // namespace
}  // namespace tarnwick
