#include "dot_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"x\t= \"\xE6\xBC\xA2\xE5\xAD\x97\";", "x\t= \\\"\xE6\xBC\xA2\xE5\xAD\x97\\\";"},
      {"{ } < > | & ; %", "{ } < > | & ; %"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_dot_label(c.text), c.label) << c.text;
}

TEST(EscapeDotLabel, BlanksControlCharactersButTabsAndLineBreaks) {
  using namespace std::string_literals;
  struct Case {
    std::string text, label;
  };
  const Case cases[] = {
      {"s = \"a\0b\";"s, "s = \\\"a b\\\";"},
      {"\x01\x08\x0b\x0c\x0e\x1b\x1f\x7f", "        "},
      {"a\tb\nc", "a\tb\nc"},
      {"\xc2\x85 \xc3\xa9", "\xc2\x85 \xc3\xa9"},  // no control character below 0x80
  };
  for (const Case& c : cases) EXPECT_EQ(escape_dot_label(c.text), c.label) << c.text;
}

// Graphviz breaks a label's line at a line feed alone; a CR would stay in the drawn text.
TEST(EscapeDotLabel, EveryLineBreakBecomesALineFeed) {
  struct Case {
    std::string_view text, label;
  };
  const Case cases[] = {
      {"f(a,\r\n  b);", "f(a,\n  b);"},
      {"f(a,\r  b);", "f(a,\n  b);"},
      {"a\r\r\nb\n\rc\r", "a\n\nb\n\nc\n"},
      {"\r\n\"\r\n", "\n\\\"\n"},
      {"\r", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_dot_label(c.text), c.label) << c.text;
}

// The quoted pieces of a label's content joined by `" + "`, each unescaped; fails the test on
// a piece that ends inside an escape.
std::vector<std::string> unescaped_pieces(std::string_view content) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\\') {
      EXPECT_LT(i + 1, content.size()) << "escape cut at the end";
      if (i + 1 < content.size()) pieces.back() += content[++i];
    } else if (content[i] == '"') {
      EXPECT_EQ(content.substr(i, 5), "\" + \"");
      i += 4;
      pieces.emplace_back();
    } else {
      pieces.back() += content[i];
    }
  }
  return pieces;
}

TEST(EscapeDotLabel, LongTextsComeAsJoinedPiecesCutBetweenCharacters) {
  struct Case {
    std::string_view what;
    std::string text;
    std::size_t pieces;
  };
  const auto repeat = [](std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
  };
  const Case cases[] = {
      {"short enough", std::string(15000, 'a'), 1},
      {"plain", std::string(40000, 'a'), 3},
      // Escape pairs and 2- to 4-byte characters at every offset from a piece's end.
      {"escapes", repeat("\\\"", 20000), 6},
      {"accents", repeat("a\xc3\xa9", 12000), 3},
      {"CJK and quotes", repeat("\xe6\xbc\xa2\"", 10000), 4},
      {"astral", repeat("\xf0\x9f\x98\x80\\b", 5000), 3},
  };
  for (const Case& c : cases) {
    const std::string label = escape_dot_label(c.text);
    const std::vector<std::string> pieces = unescaped_pieces(label);
    EXPECT_EQ(pieces.size(), c.pieces) << c.what;
    std::string joined;
    for (const std::string& piece : pieces) {
      joined += piece;
      // The limit counts the escaped bytes: the piece between its quotes.
      EXPECT_LE(escape_dot_label(piece).size(), 16000u) << c.what;
      EXPECT_TRUE(piece.empty() || (static_cast<unsigned char>(piece[0]) & 0xC0) != 0x80)
          << c.what << ": piece starts inside a character";
    }
    EXPECT_EQ(joined, c.text) << c.what;
  }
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

// A text with CR LF or CR line breaks is written as the same text with LF line breaks, short
// (written with its line), long, and cut into pieces, where a cut may fall inside a CR LF.
TEST(WriteDot, LineBreaksOfOtherSystemsAreWrittenAsLineFeeds) {
  for (const std::size_t lines : {2, 300, 7001}) {
    std::string lf, crlf, cr;
    for (std::size_t i = 0; i < lines; ++i) {
      const std::string line = "x" + std::to_string(i % 10) + "();";
      lf += line + "\n";
      crlf += line + "\r\n";
      cr += line + "\r";
    }
    auto dot = [](const std::string& text) {
      return write_dot(slot_graph({N::begin(), N::end(), N::node(text), N::choice(text)}, {}), true)
          .value();
    };
    EXPECT_EQ(dot(crlf), dot(lf)) << lines;
    EXPECT_EQ(dot(cr), dot(lf)) << lines;
  }
}

// Short labels are written with their line at once and long ones piece by piece: both give the
// same bytes as escape_dot_label, at every length around the change, with every kind of byte.
TEST(WriteDot, LabelsOfAnyLengthAsEscapeDotLabelWritesThem) {
  const std::string unit = "a\\\"\x01\t\xc3\xa9\n";  // plain, escaped, blanked, kept, 2 bytes
  for (const std::size_t length : {0, 1, 1023, 1024, 1025, 2048, 2049, 7000, 20000}) {
    std::string text;
    while (text.size() < length) text += unit[text.size() % unit.size()];
    const Graph graph = slot_graph({N::begin(), N::end(), N::node(text), N::choice(text)}, {});
    const std::string dot = write_dot(graph, true).value();
    const std::string box = "D2 [shape=box, label=\"" + escape_dot_label(text) + "\"];\n";
    EXPECT_NE(dot.find(box), std::string::npos) << length;
    if (length <= 7000) {  // uncut, the question mark simply follows
      const std::string diamond =
          "D3 [shape=diamond, label=\"" + escape_dot_label(text) + "?\"];\n}\n";
      EXPECT_TRUE(dot.ends_with(diamond)) << length;
    }
  }
}

}  // namespace
}  // namespace tarnwick
