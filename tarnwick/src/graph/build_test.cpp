/*
 * Pins down the graph as the builders leave it, with its junctions still in place. BuildOrder
 * sends a table of function bodies through build_graph and compares complete node and edge
 * listings, so a builder that makes the same graph in another order fails too. The two tests after
 * it call build and build_switch_chain directly, to set up a context without a label scope and a
 * chain without values.
 */
#include "graph/build.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_payload.h"
#include "graph/build_kinds.h"
#include "graph/from_ast.h"
#include "graph/testing/graph_listing.h"
#include "graph/testing/statements.h"

namespace tarnwick {
namespace {

using namespace testing;  // NOLINT: the statement helpers

// One row of the table: a body and the listings expected for it. The name also becomes part of the
// test's name, so it must be unique in the table and consist of letters, digits and underscores.
struct BuildCase {
  std::string name;
  AstRef body;
  std::vector<std::string> nodes;  // as built, every junction still there
  std::vector<std::string> edges;
};

// GoogleTest prints a parameter with this operator when a case fails. Without it the message would
// show the raw bytes of the struct instead of the case's name.
std::ostream& operator<<(std::ostream& out, const BuildCase& c) {
  return out << c.name;
}

// The fixture holds no state of its own; it gives the test access to its row through GetParam(). A
// new case needs just another BuildCase in the table.
class BuildOrder : public ::testing::TestWithParam<BuildCase> {};

// Nodes and edges are numbered in the order they are made, so each list is that order.
TEST_P(BuildOrder, NodesAndEdgesInCreationOrder) {
  auto graph = build_graph(*GetParam().body, "", "");
  // An assertion that ends the test, because the comparisons below dereference the result and must
  // not run on an error.
  ASSERT_TRUE(graph.has_value()) << graph.error().message();
  EXPECT_EQ(node_list(*graph), GetParam().nodes);
  // Edges are checked apart from nodes, so one run reports both lists when both differ. A changed
  // order of add_edge calls shows up here even if the nodes still match.
  EXPECT_EQ(edge_list(*graph), GetParam().edges);
}

// An edge entry such as "2: 4 -> 5 true" is edge 2, from node 4 to node 5, on the true branch.
// Begin, End and the outer block's two junctions take numbers 0 to 3, so the nodes made for the
// first statement start at 4. In the For case a round runs 6, 4, 9, 5, 8 and back to 6: decision,
// entry, body box, exit, update. The body's edges, 7 and 8, come after the loop's own, since the
// body is built last. In the Return case edge 3 remains although nothing enters junction 3.
INSTANTIATE_TEST_SUITE_P(
    Graph, BuildOrder,
    ::testing::Values(
        BuildCase{"EmptyBody",
                  block({}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy"},
                  {"0: 0 -> 2", "1: 2 -> 3", "2: 3 -> 1"}},
        BuildCase{"Return",
                  block({ret("return 0;")}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Node return 0;"},
                  {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 1", "3: 3 -> 1"}},
        BuildCase{
            "NestedBlockHasItsOwnSlotBoundaries",
            block({block({simple("inner();")})}),
            {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Node inner();"},
            {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 6", "3: 6 -> 5", "4: 5 -> 3", "5: 3 -> 1"}},
        BuildCase{
            "IfElseThenReturn",
            block({if_("(a > b)", simple("x = a;"), simple("x = b;")), ret("return x;")}),
            {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Choice (a > b)", "5 Dummy", "6 Dummy",
             "7 Node x = a;", "8 Dummy", "9 Node x = b;", "10 Dummy", "11 Node return x;"},
            {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 5 true", "3: 6 -> 3", "4: 5 -> 7", "5: 7 -> 6",
             "6: 4 -> 8 false", "7: 8 -> 9", "8: 9 -> 6", "9: 3 -> 11", "10: 11 -> 1",
             "11: 10 -> 1"}},
        // Without else the false branch is added after the consequence, straight to the sink.
        BuildCase{"IfWithoutElse",
                  block({if_("(c)", simple("x();"))}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Choice (c)", "5 Dummy", "6 Dummy",
                   "7 Node x();"},
                  {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 5 true", "3: 6 -> 3", "4: 5 -> 7",
                   "5: 7 -> 6", "6: 4 -> 3 false", "7: 3 -> 1"}},
        BuildCase{"While",
                  block({while_("(w)", simple("x();"))}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Choice (w)", "5 Dummy", "6 Dummy",
                   "7 Node x();"},
                  {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 5 true", "3: 4 -> 3 false", "4: 6 -> 4",
                   "5: 5 -> 7", "6: 7 -> 6", "7: 3 -> 1"}},
        BuildCase{"DoWhile",
                  block({do_while("(w)", simple("x();"))}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Choice (w)",
                   "7 Node x();"},
                  {"0: 0 -> 2", "1: 2 -> 4", "2: 5 -> 6", "3: 6 -> 4 true", "4: 6 -> 3 false",
                   "5: 4 -> 7", "6: 7 -> 5", "7: 3 -> 1"}},
        BuildCase{"For",
                  block({for_("i = 0", "i < n", "i++", simple("x();"))}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Choice i < n",
                   "7 Node i = 0", "8 Node i++", "9 Node x();"},
                  {"0: 0 -> 2", "1: 2 -> 7", "2: 7 -> 6", "3: 6 -> 4 true", "4: 6 -> 3 false",
                   "5: 5 -> 8", "6: 8 -> 6", "7: 4 -> 9", "8: 9 -> 5", "9: 3 -> 1"}},
        // The goto makes the label's junction; the labelled statement finds it later.
        BuildCase{"GotoBeforeItsLabel",
                  block({goto_("L"), labeled({"L"}, simple("x();"))}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Node x();"},
                  {"0: 0 -> 2", "1: 2 -> 4", "2: 4 -> 3", "3: 3 -> 6", "4: 6 -> 5", "5: 5 -> 1"}},
        BuildCase{
            "SwitchWithDefaultInTheMiddle",
            block({switch_("(x)", {"1", "default", "2"},
                           {labeled({"1"}, simple("a();")), brk(),
                            labeled({"default"}, simple("b();")),
                            labeled({"2"}, simple("c();"))})}),
            {"0 Begin",       "1 End",    "2 Dummy",           "3 Dummy",           "4 Dummy",
             "5 Dummy",       "6 Dummy",  "7 Choice (x) == 1", "8 Choice (x) == 2", "9 Dummy",
             "10 Dummy",      "11 Dummy", "12 Dummy",          "13 Node a();",      "14 Dummy",
             "15 Node break", "16 Dummy", "17 Node b();",      "18 Dummy",          "19 Node c();"},
            {"0: 0 -> 2",       "1: 7 -> 4 true", "2: 8 -> 6 true", "3: 8 -> 5 false",
             "4: 7 -> 8 false", "5: 2 -> 7",      "6: 10 -> 3",     "7: 9 -> 11",
             "8: 4 -> 11",      "9: 11 -> 13",    "10: 13 -> 12",   "11: 12 -> 15",
             "12: 15 -> 3",     "13: 5 -> 14",    "14: 14 -> 17",   "15: 17 -> 16",
             "16: 6 -> 16",     "17: 16 -> 19",   "18: 19 -> 18",   "19: 18 -> 10",
             "20: 3 -> 1"}},
        // Three comparisons: true edges in case order, then the false edges back to front.
        BuildCase{
            "SwitchChainWithoutDefault",
            block({switch_("(k)", {"1", "2", "3"}, {labeled({"1", "2", "3"}, simple("x();"))})}),
            {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Dummy",
             "7 Choice (k) == 1", "8 Choice (k) == 2", "9 Choice (k) == 3", "10 Dummy", "11 Dummy",
             "12 Dummy", "13 Dummy", "14 Node x();"},
            {"0: 0 -> 2", "1: 7 -> 4 true", "2: 8 -> 5 true", "3: 9 -> 6 true", "4: 9 -> 3 false",
             "5: 8 -> 9 false", "6: 7 -> 8 false", "7: 2 -> 7", "8: 11 -> 3", "9: 10 -> 12",
             "10: 4 -> 12", "11: 5 -> 12", "12: 6 -> 12", "13: 12 -> 14", "14: 14 -> 13",
             "15: 13 -> 11", "16: 3 -> 1"}},
        BuildCase{"SwitchWithOnlyDefault",
                  block({switch_("(k)", {"default"}, {labeled({"default"}, simple("d();"))})}),
                  {"0 Begin", "1 End", "2 Dummy", "3 Dummy", "4 Dummy", "5 Dummy", "6 Dummy",
                   "7 Dummy", "8 Dummy", "9 Dummy", "10 Node d();"},
                  {"0: 0 -> 2", "1: 5 -> 4", "2: 2 -> 5", "3: 7 -> 3", "4: 6 -> 8", "5: 4 -> 8",
                   "6: 8 -> 10", "7: 10 -> 9", "8: 9 -> 7", "9: 3 -> 1"}}),
    [](const auto& info) { return info.param.name; });

// Works on a bare context because build_graph opens the function scope before it builds, so this
// error would not come up through it. The goto has to record its label first, finds no scope to
// hold it, and fails before an edge is added.
TEST(Graph, LabelWithoutAnyScopeFailsWithNoLabelScope) {
  GraphContext ctx;
  // Begin and End are added by hand to get the same numbers, 0 and 1, that build_graph gives them.
  ctx.graph.add_node(GraphNodeType::begin());
  ctx.graph.add_node(GraphNodeType::end());
  auto built = build(*goto_("L"), ctx);
  // Ends the test if the build succeeded, as the lines below read the error, which exists only on
  // failure.
  ASSERT_FALSE(built.has_value());
  EXPECT_TRUE(is<error::NoLabelScope>(built.error()));
  EXPECT_EQ(built.error().message(), "transparent");
}

// With no values there is nothing to compare, yet the caller still needs a node to enter the
// switch by. The chain is therefore a lone junction leading to the default node or to the
// successor.
TEST(Graph, SwitchChainOfNoValuesIsOneJunction) {
  Graph graph;
  // There is no Begin in this graph, so End is node 0 and the default's junction is node 1.
  NodeIndex successor = graph.add_node(GraphNodeType::end());
  NodeIndex fallback = graph.add_node(GraphNodeType::dummy());
  LabelScope scope{{"default", fallback}};
  // The scope holds "default" in both calls, so the flag alone decides: without it junction 2
  // leads to the successor, node 0, and with it junction 3 leads to node 1.
  NodeIndex head = build_switch_chain(graph, "(x)", {}, scope, false, successor);
  NodeIndex with_default = build_switch_chain(graph, "(x)", {}, scope, true, successor);
  EXPECT_EQ(node_list(graph), (std::vector<std::string>{"0 End", "1 Dummy", "2 Dummy", "3 Dummy"}));
  EXPECT_EQ(head, 2u);
  EXPECT_EQ(with_default, 3u);
  EXPECT_EQ(edge_list(graph), (std::vector<std::string>{"0: 2 -> 0", "1: 3 -> 1"}));
}

}  // namespace
}  // namespace tarnwick
