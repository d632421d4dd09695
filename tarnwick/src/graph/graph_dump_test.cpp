/*
 * Pins the exact text of debug names, of the DOT listing and of the two error messages that embed
 * it. Text passes through two layers of escaping, first in debug_name and then in the label
 * quoting of graph_dump, and the expected strings spell out the result of both. The listing tests
 * use a graph with vacant slots, so that printed numbers must be slot indices and not a running
 * count.
 */
#include "graph/graph_dump.h"
#include "error_payload.h"

#include <gtest/gtest.h>

#include <memory>

#include "tarnwick/conversion_error.h"

namespace tarnwick {
namespace {

// One row of the table: a text and the complete name expected for it, with the kind and the outer
// quotes.
struct QuotingCase {
  std::string text;
  std::string name;  // debug name of a Node with that text
};

class Quoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(Quoting, NodeDebugName) {
  EXPECT_EQ(debug_name(GraphNodeType::node(GetParam().text)), GetParam().name);
}

// Names in raw strings are compared as typed, so a backslash and an n there are two characters;
// names in ordinary strings hold the decoded characters themselves. The text with a null byte
// passes its length of 3, because construction from a plain literal would stop after the a.
INSTANTIATE_TEST_SUITE_P(
    Graph, Quoting,
    ::testing::Values(
        QuotingCase{"x = 1;", R"(Node("x = 1;"))"}, QuotingCase{"", R"(Node(""))"},
        QuotingCase{R"(puts("a\n");)", R"(Node("puts(\"a\\n\");"))"},
        QuotingCase{"a\nb\rc\td", R"(Node("a\nb\rc\td"))"},
        QuotingCase{std::string("a\0b", 3), R"(Node("a\0b"))"},
        QuotingCase{"'c'", R"(Node("'c'"))"},
        // Other controls, separators but the space, format and private-use characters and
        // unassigned code points are written as code points.
        QuotingCase{"\x01\x1b\x7f", R"(Node("\u{1}\u{1b}\u{7f}"))"},
        QuotingCase{"a\u00a0b\u3000c d", R"(Node("a\u{a0}b\u{3000}c d"))"},
        QuotingCase{"\u2028\u2029", R"(Node("\u{2028}\u{2029}"))"},
        QuotingCase{"soft\u00adhyphen\u200bzero\u200dwidth",
                    R"(Node("soft\u{ad}hyphen\u{200b}zero\u{200d}width"))"},
        QuotingCase{"\ue000\U0010fffd", R"(Node("\u{e000}\u{10fffd}"))"},
        QuotingCase{"\u0378", R"(Node("\u{378}"))"},
        // Combining marks and other grapheme extenders, but not the emoji modifiers.
        QuotingCase{"e\u0301", R"(Node("e\u{301}"))"},
        QuotingCase{"1\u20e3", R"(Node("1\u{20e3}"))"},
        QuotingCase{"\u09be\uff9e", R"(Node("\u{9be}\u{ff9e}"))"},
        QuotingCase{"\U0001f44d\U0001f3fb", "Node(\"\U0001f44d\U0001f3fb\")"},
        // Spacing marks that extend nothing, and printable text of any script, stand as they are.
        QuotingCase{"\u0915\u0903", "Node(\"\u0915\u0903\")"},
        QuotingCase{"printf(\"\u4f60\u597d, \u00e9t\u00e9\");",
                    "Node(\"printf(\\\"\u4f60\u597d, \u00e9t\u00e9\\\");\")"},
        // A byte that is not UTF-8 stands as the replacement character.
        QuotingCase{"a\xffz", "Node(\"a\ufffdz\")"}));

TEST(GraphDump, DebugNamesOfKinds) {
  EXPECT_EQ(debug_name(GraphNodeType::dummy()), "Dummy");
  EXPECT_EQ(debug_name(GraphNodeType::begin()), "Begin");
  EXPECT_EQ(debug_name(GraphNodeType::end()), "End");
  EXPECT_EQ(debug_name(GraphNodeType::choice("(a > b)")), R"x(Choice("(a > b)"))x");
  EXPECT_EQ(debug_name(EdgeType::normal()), "Normal");
  EXPECT_EQ(debug_name(EdgeType::branch(true)), "Branch(true)");
  EXPECT_EQ(debug_name(EdgeType::branch(false)), "Branch(false)");
}

// A graph whose occupied node slots are 0, 1 and 4.
Graph gappy_graph(GraphNodeType fourth) {
  Graph g;
  // Five nodes are added before two are removed, because an add after a removal would fill the gap
  // again. The node passed in lands in slot 4.
  for (int i = 0; i < 5; ++i) g.add_node(i == 4 ? fourth : GraphNodeType::dummy());
  g.remove_node(2);
  g.remove_node(3);
  return g;
}

// Each quote of the text gets one backslash from debug_name; the label quoting then escapes both
// that backslash and the quote, which makes three backslashes before the quote. The quotes that
// debug_name puts around the text get just one.
TEST(GraphDump, NodeLineQuotesAndEscapesTheText) {
  Graph g = gappy_graph(GraphNodeType::node(R"(puts("hi");)"));
  EXPECT_EQ(graph_dump(g),
            "digraph {\n"
            "    0 [ label = \"Dummy\" ]\n"
            "    1 [ label = \"Dummy\" ]\n"
            R"x(    4 [ label = "Node(\"puts(\\\"hi\\\");\")" ])x"
            "\n}\n");
}

// The line feed is already a backslash and an n when the label is quoted, so only its backslash is
// doubled and the listing's own line feed rule does not apply. Edges come in the order they were
// added here, since no edge slot was vacant.
TEST(GraphDump, EdgesInSlotOrderWithSelfLoopAndLineFeedText) {
  Graph g = gappy_graph(GraphNodeType::choice("a\nb"));
  g.add_edge(4, 4, EdgeType::branch(true));
  g.add_edge(0, 4, EdgeType::normal());
  g.add_edge(4, 1, EdgeType::branch(false));
  EXPECT_EQ(graph_dump(g),
            "digraph {\n"
            "    0 [ label = \"Dummy\" ]\n"
            "    1 [ label = \"Dummy\" ]\n"
            R"x(    4 [ label = "Choice(\"a\\nb\")" ])x"
            "\n"
            "    4 -> 4 [ label = \"Branch(true)\" ]\n"
            "    0 -> 4 [ label = \"Normal\" ]\n"
            "    4 -> 1 [ label = \"Branch(false)\" ]\n"
            "}\n");
}

TEST(GraphDump, EmptyGraph) {
  EXPECT_EQ(graph_dump(Graph{}), "digraph {\n}\n");
}

TEST(GraphDump, IndexForm) {
  EXPECT_EQ(index_form(0), "NodeIndex(0)");
  // The largest 32-bit index must print as unsigned, not as -1.
  EXPECT_EQ(index_form(4294967295u), "NodeIndex(4294967295)");
}

TEST(GraphDump, BothGraphMessagesEndWithTheListing) {
  auto graph = std::make_shared<const Graph>(gappy_graph(GraphNodeType::begin()));
  std::string listing = graph_dump(*graph);
  ConversionError dummy = make_error(error::UnexpectedDummyGraphNode{graph});
  EXPECT_EQ(dummy.message(), "unexpected dummy graph node " + listing);
  // The neighbors repeat 1 and are not sorted, so the message has to keep duplicates and the given
  // order.
  ConversionError outgoing = make_error(error::UnexpectedOutgoingEdge{4, {1, 1, 0}, graph});
  EXPECT_EQ(outgoing.message(),
            "unexpected outgoing edge: NodeIndex(4), neighbors: [NodeIndex(1), NodeIndex(1), "
            "NodeIndex(0)], graph: " +
                listing);
  EXPECT_TRUE(outgoing.message().ends_with("}\n"));
}

}  // namespace
}  // namespace tarnwick
