/*
 * Checks how statement trees put together by hand turn into flow graphs, both when that succeeds
 * and when it has to fail. Most tests are tables: a row holds a tree and what is expected of it,
 * and one test body passes each row through from_ast, which builds a graph with junctions in it
 * and then cleans them out. Successful graphs are compared as lists of text, either with their
 * exact slots or only as flow between statements; failures are compared by error kind and
 * contents. The last suite wraps one construct around itself many times to check the depth that
 * building and clean-up can take.
 */
#include "graph/from_ast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "error_payload.h"
#include "graph/build.h"
#include "graph/testing/graph_listing.h"
#include "graph/testing/statements.h"
#include "testing/goto_nowhere.h"

namespace tarnwick {
namespace {

using namespace testing;  // NOLINT: the statement helpers
using Lines = std::vector<std::string>;

// One row of the exact comparison. Both lists carry slot numbers, so a change in the order in
// which nodes or edges are added or removed shows up here even when the flow stays the same.
struct CleanCase {
  std::string name;
  AstRef body;
  Lines nodes;  // after clean-up
  Lines edges;  // in slot order, vacant slots skipped
};

// GoogleTest prints a failing parameter through this operator; without it the tree and the lists
// would be dumped as raw bytes. The operators for the other case types serve the same end.
std::ostream& operator<<(std::ostream& out, const CleanCase& c) {
  return out << c.name;
}

// The leading :: picks GoogleTest's namespace, as plain testing inside tarnwick means
// tarnwick::testing, the home of the statement helpers.
class CleanGraph : public ::testing::TestWithParam<CleanCase> {};

// Clean-up re-links into the most recently vacated edge slots, so edge slots after it are not
// creation order; these are the exact slots.
TEST_P(CleanGraph, NodesAndEdgeSlots) {
  auto graph = from_ast(GetParam().body, "", "");
  // The streamed part is evaluated only when the assertion fails, so error() is never called on a
  // graph that holds a value. The ASSERT form also stops the test before *graph is read.
  ASSERT_TRUE(graph.has_value()) << graph.error().message();
  EXPECT_EQ(node_list(*graph), GetParam().nodes);
  EXPECT_EQ(edge_list(*graph), GetParam().edges);
}

// Gaps in the numbers are vacated slots. In Return the statement keeps slot 4 because removing a
// node never renumbers the others, and 2 and 3 stay empty. Clean-up leaves edge 3 leading from
// Begin to 4 and edge 2 from 4 to End, so edge numbers don't follow the flow. In the switch,
// default gets no comparison of its own: node 8, the last one, leads to b(); on false and to c();
// on true, although default stands before case 2.
INSTANTIATE_TEST_SUITE_P(
    Graph, CleanGraph,
    ::testing::Values(
        CleanCase{"EmptyBody", block({}), {"0 Begin", "1 End"}, {"0: 0 -> 1"}},
        CleanCase{"Return",
                  block({ret("return 0;")}),
                  {"0 Begin", "1 End", "4 Node return 0;"},
                  {"2: 4 -> 1", "3: 0 -> 4"}},
        CleanCase{"IfElseThenReturn",
                  block({if_("(a > b)", simple("x = a;"), simple("x = b;")), ret("return x;")}),
                  {"0 Begin", "1 End", "4 Choice (a > b)", "7 Node x = a;", "9 Node x = b;",
                   "11 Node return x;"},
                  {"2: 9 -> 11", "3: 4 -> 7 true", "4: 7 -> 11", "5: 4 -> 9 false", "10: 11 -> 1",
                   "11: 0 -> 4"}},
        CleanCase{"SwitchWithDefaultInTheMiddle",
                  block({switch_("(x)", {"1", "default", "2"},
                                 {labeled({"1"}, simple("a();")), brk(),
                                  labeled({"default"}, simple("b();")),
                                  labeled({"2"}, simple("c();"))})}),
                  {"0 Begin", "1 End", "7 Choice (x) == 1", "8 Choice (x) == 2", "13 Node a();",
                   "15 Node break", "17 Node b();", "19 Node c();"},
                  {"0: 15 -> 1", "1: 8 -> 19 true", "4: 7 -> 8 false", "6: 13 -> 15", "7: 0 -> 7",
                   "10: 8 -> 17 false", "14: 17 -> 19", "15: 19 -> 1", "19: 7 -> 13 true"}}),
    [](const auto& info) { return info.param.name; });

// A row for tests that care only about which statement leads to which. Edges are named by the
// texts at their ends, with -true-> and -false-> for the exits of a decision, so slot numbers can
// change without touching these rows.
struct FlowCase {
  std::string name;
  AstRef body;
  Lines flow;  // the edges after clean-up between texts, sorted
};

std::ostream& operator<<(std::ostream& out, const FlowCase& c) {
  return out << c.name;
}

class Flow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(Flow, EdgesBetweenStatements) {
  auto graph = from_ast(GetParam().body, "", "");
  ASSERT_TRUE(graph.has_value()) << graph.error().message();
  // A copy, since the parameter is const and the rows list their edges in reading order for the
  // sake of the reader.
  Lines expected = GetParam().flow;
  // Sorting makes the order in a row irrelevant while repeated edges still count. An edge from (w)
  // comes before one from Begin, as a parenthesis sorts ahead of letters.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(flow(*graph), expected);
}

// The rows fix where jumps land. A break leaves the innermost loop or switch, whichever is closer,
// while continue passes over switches to the loop: to its update if it has one, else to its
// condition. Comparisons are chained through their false exits, and the last one goes to default
// or, without one, past the switch: with cases 1, default, 2 the chain is 1, then 2, then default.
// Unreachable statements are kept, so dead(); still leads to End with nothing leading to it. When
// both exits of a decision meet, two edges remain, one per outcome.
INSTANTIATE_TEST_SUITE_P(
    Graph, Flow,
    ::testing::Values(
        FlowCase{"BreakInALoopInsideASwitchLeavesTheLoop",
                 block({switch_("(x)", {"1"},
                                {labeled({"1"}, while_("(w)", block({brk()}))),
                                 simple("after_loop();")}),
                        simple("after_switch();")}),
                 {"Begin -> (x) == 1", "(x) == 1 -true-> (w)", "(x) == 1 -false-> after_switch();",
                  "(w) -true-> break", "(w) -false-> after_loop();", "break -> after_loop();",
                  "after_loop(); -> after_switch();", "after_switch(); -> End"}},
        FlowCase{"BreakInASwitchInsideALoopLeavesTheSwitch",
                 block({while_("(w)", block({switch_("(x)", {"1"}, {labeled({"1"}, brk())}),
                                             simple("after_switch();")}))}),
                 {"Begin -> (w)", "(w) -true-> (x) == 1", "(w) -false-> End",
                  "(x) == 1 -true-> break", "(x) == 1 -false-> after_switch();",
                  "break -> after_switch();", "after_switch(); -> (w)"}},
        FlowCase{"ContinueInASwitchInsideAWhileLeadsToTheCondition",
                 block({while_("(w)", block({switch_("(x)", {"1"}, {labeled({"1"}, cont())}),
                                             simple("after();")}))}),
                 {"Begin -> (w)", "(w) -true-> (x) == 1", "(w) -false-> End",
                  "(x) == 1 -true-> continue", "(x) == 1 -false-> after();", "continue -> (w)",
                  "after(); -> (w)"}},
        FlowCase{"ContinueInASwitchInsideAForLeadsToTheUpdate",
                 block({for_("i = 0", "i < n", "i++",
                             block({switch_("(x)", {"1"}, {labeled({"1"}, cont())})}))}),
                 {"Begin -> i = 0", "i = 0 -> i < n", "i < n -true-> (x) == 1",
                  "i < n -false-> End", "(x) == 1 -true-> continue", "(x) == 1 -false-> i++",
                  "continue -> i++", "i++ -> i < n"}},
        FlowCase{
            "ContinueInAForWithoutUpdateLeadsToTheCondition",
            block({for_("", "i < n", "", block({if_("(c)", cont()), simple("step();")}))}),
            {"Begin -> i < n", "i < n -true-> (c)", "i < n -false-> End", "(c) -true-> continue",
             "(c) -false-> step();", "continue -> i < n", "step(); -> i < n"}},
        FlowCase{"DoWhile",
                 block({do_while("(c)", block({simple("body();")}))}),
                 {"Begin -> body();", "body(); -> (c)", "(c) -true-> body();", "(c) -false-> End"}},
        FlowCase{"GotoBeforeItsLabel",
                 block({goto_("L"), simple("skipped();"), labeled({"L"}, simple("target();"))}),
                 {"Begin -> target();", "skipped(); -> target();", "target(); -> End"}},
        // Recorded in the function scope, so the goto after the switch reaches it.
        FlowCase{
            "LabelInsideASwitch",
            block({switch_("(x)", {"1"},
                           {labeled({"1"}, simple("one();")), labeled({"L"}, simple("inside();"))}),
                   goto_("L")}),
            {"Begin -> (x) == 1", "(x) == 1 -true-> one();", "(x) == 1 -false-> inside();",
             "one(); -> inside();", "inside(); -> inside();"}},
        // The switch scope is searched first, so the goto enters the case.
        FlowCase{"GotoToACaseText",
                 block({switch_("(c)", {"RED", "BLUE"},
                                {labeled({"RED"}, simple("red();")), brk(),
                                 labeled({"BLUE"}, goto_("RED"))})}),
                 {"Begin -> (c) == RED", "(c) == RED -true-> red();",
                  "(c) == RED -false-> (c) == BLUE", "(c) == BLUE -true-> red();",
                  "(c) == BLUE -false-> End", "red(); -> break", "break -> End"}},
        FlowCase{"SwitchWithOnlyDefault",
                 block({switch_("(x)", {"default"}, {labeled({"default"}, simple("d();"))}),
                        simple("after();")}),
                 {"Begin -> d();", "d(); -> after();", "after(); -> End"}},
        FlowCase{
            "FallThroughIntoTheDefaultInTheMiddle",
            block({switch_("(x)", {"1", "default", "2"},
                           {labeled({"1"}, simple("a();")), labeled({"default"}, simple("b();")),
                            labeled({"2"}, simple("c();"))})}),
            {"Begin -> (x) == 1", "(x) == 1 -true-> a();", "(x) == 1 -false-> (x) == 2",
             "(x) == 2 -true-> c();", "(x) == 2 -false-> b();", "a(); -> b();", "b(); -> c();",
             "c(); -> End"}},
        FlowCase{"ForEver",
                 block({for_("", "true", "", block({}))}),
                 {"Begin -> true", "true -true-> true", "true -false-> End"}},
        FlowCase{"WhileOne",
                 block({while_("(1)", block({}))}),
                 {"Begin -> (1)", "(1) -true-> (1)", "(1) -false-> End"}},
        FlowCase{"StatementsAfterReturnStayUnreached",
                 block({ret("return 0;"), simple("dead();")}),
                 {"Begin -> return 0;", "return 0; -> End", "dead(); -> End"}},
        // The statement before the loop on itself leads nowhere; the one after it is reached
        // from nowhere.
        FlowCase{"GotoItsOwnLabel",
                 block({simple("before();"), labeled({"L"}, goto_("L")), simple("after();")}),
                 {"Begin -> before();", "after(); -> End"}},
        FlowCase{"UnusedLabelsLeaveNoTrace",
                 block({labeled({"A", "B"}, simple("one();")), labeled({"A"}, simple("two();"))}),
                 {"Begin -> one();", "one(); -> two();", "two(); -> End"}},
        FlowCase{
            "BranchIntoAJunctionKeepsItsKind",
            block({if_("(c)", block({})), ret("return;")}),
            {"Begin -> (c)", "(c) -true-> return;", "(c) -false-> return;", "return; -> End"}}),
    [](const auto& info) { return info.param.name; });

// Handed over only to be found again in the error. The trees in these rows are not parsed from it;
// their ranges are made-up offsets that fit within its 32 characters.
constexpr std::string_view kSource = "int main() { lots of code here }";

// A row that must fail. The kind, the message and the place are checked apart from one another, so
// a right message on the wrong statement is still caught.
struct ErrorCase {
  std::string name;
  AstRef body;
  // Holds an instance of is<> for one payload type, which lets rows with different error types
  // share one table.
  std::function<bool(const ConversionError&)> is_kind;
  std::string message;
  // Start and length, not start and end: a statement placed with at(13, 19, ...) is expected as
  // {13, 6}.
  DiagnosticSpan span;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
  return out << c.name;
}

class StatementError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StatementError, KindMessageSourceAndSpan) {
  auto graph = from_ast(GetParam().body, kSource, "main.cpp");
  // Has to be an ASSERT, because error() may be called only when there is no value.
  ASSERT_FALSE(graph.has_value());
  const ConversionError& e = graph.error();
  EXPECT_TRUE(GetParam().is_kind(e)) << e.message();
  EXPECT_EQ(e.message(), GetParam().message);
  // Stops on null, since the next line dereferences the pointer; the span gets the same guard
  // below.
  ASSERT_NE(e.source(), nullptr);
  // The outer parentheses keep the macro from taking the comma inside the braces as the start of
  // another argument.
  EXPECT_EQ(*e.source(), (DiagnosticSource{"main.cpp", std::string(kSource)}));
  ASSERT_NE(e.span(), nullptr);
  EXPECT_EQ(*e.span(), GetParam().span);
}

// Lengths come from end minus start, so at(20, 29, ...) gives 9. A reversed range such as 9 to 4
// gives length 0 at the start offset rather than wrapping round to a huge number. A switch accepts
// break but not continue, hence the row with a continue in a switch that no loop surrounds. A
// dummy node is an error wherever a real statement is needed, shown here for a branch and for a
// loop body.
INSTANTIATE_TEST_SUITE_P(
    Graph, StatementError,
    ::testing::Values(ErrorCase{"BreakOutsideLoopAndSwitch",
                                block({simple("a();"), at(13, 19, brk())}),
                                is<error::UnexpectedBreak>,
                                "unexpected break",
                                {13, 6}},
                      ErrorCase{"ContinueOutsideLoop",
                                block({at(13, 22, cont())}),
                                is<error::UnexpectedContinue>,
                                "unexpected continue",
                                {13, 9}},
                      ErrorCase{
                          "ContinueInASwitchInNoLoop",
                          block({switch_("(x)", {"1"}, {labeled({"1"}, at(20, 29, cont()))})}),
                          is<error::UnexpectedContinue>,
                          "unexpected continue",
                          {20, 9}},
                      ErrorCase{"DummyAsIfBody",
                                block({if_("(c)", at(10, 25, dummy()))}),
                                is<error::UnexpectedDummyAstNode>,
                                "unexpected dummy ast node",
                                {10, 15}},
                      ErrorCase{"DummyAsLoopBodyWithReversedRange",
                                block({while_("(c)", at(9, 4, dummy()))}),
                                is<error::UnexpectedDummyAstNode>,
                                "unexpected dummy ast node",
                                {9, 0}},
                      // The first error ends the walk: the later break is never reached.
                      ErrorCase{"FirstErrorWins",
                                block({at(1, 2, cont()), at(3, 4, brk())}),
                                is<error::UnexpectedContinue>,
                                "unexpected continue",
                                {1, 1}}),
    [](const auto& info) { return info.param.name; });

// The tree holds nothing but the goto, yet the message has to equal the one expected when the same
// source text goes through the parser, as both tests use these two constants.
TEST(Graph, GotoToNowhereMessage) {
  auto graph = from_ast(block({goto_("nowhere")}), testing::kGotoNowhereSource, "");
  ASSERT_FALSE(graph.has_value());
  EXPECT_EQ(graph.error().message(), testing::kGotoNowhereMessage);
}

// A row whose clean-up must fail because a junction has more than one way out and so can't be
// replaced by a single link.
struct JunctionError {
  std::string name;
  AstRef body;
  // Slot of the offending junction, in the numbering the builder gave it.
  NodeIndex node;
  // Compared in order. An added edge goes to the head of its node's outgoing list, so the target
  // linked last comes first.
  std::vector<NodeIndex> neighbors;
};

std::ostream& operator<<(std::ostream& out, const JunctionError& c) {
  return out << c.name;
}

class BrokenJunction : public ::testing::TestWithParam<JunctionError> {};

TEST_P(BrokenJunction, FailsWithTheJunctionAndItsSuccessors) {
  auto graph = from_ast(GetParam().body, "", "");
  ASSERT_FALSE(graph.has_value());
  // Null when the error is of another kind, which the next assertion reports together with the
  // actual message. The pointer refers into graph, so graph has to outlive it.
  const auto* e = payload_if<error::UnexpectedOutgoingEdge>(graph.error());
  ASSERT_NE(e, nullptr) << graph.error().message();
  EXPECT_EQ(e->node, GetParam().node);
  EXPECT_EQ(e->neighbors, GetParam().neighbors);
  ASSERT_NE(e->graph->node(e->node), std::nullopt);  // the copy is taken before the junction goes
}

// It takes a jump to make a repeated label fail: UnusedLabelsLeaveNoTrace puts A on two statements
// as well and converts, as no goto leads there. In the first row the node has edges to 10 and then
// to 11, and is therefore reported with {11, 10}.
INSTANTIATE_TEST_SUITE_P(Graph, BrokenJunction,
                         ::testing::Values(
                             // Both groups start at the later case node 5, which leads to the
                             // junctions before a(); (10) and before b(); (11), most recent first.
                             JunctionError{"DuplicateCaseTexts",
                                           block({switch_("(x)", {"1", "1"},
                                                          {labeled({"1"}, simple("a();")),
                                                           labeled({"1"}, simple("b();"))})}),
                                           5,
                                           {11, 10}},
                             // The label's junction 4 leads before two(); (5) and, once the
                             // junction 3 before one(); is bypassed, to one(); (6) itself.
                             JunctionError{"LabelOnTwoStatementsReachedByAGoto",
                                           block({goto_("A"), labeled({"A"}, simple("one();")),
                                                  labeled({"A"}, simple("two();"))}),
                                           4,
                                           {6, 5}}),
                         [](const auto& info) { return info.param.name; });

// Builds `depth` levels of `wrap` around a single statement, without recursion.
AstRef nested(int depth, const std::function<AstRef(AstRef)>& wrap) {
  // The innermost statement. It is the one real node that doesn't belong to a level, which the
  // expected count below allows for.
  AstRef statement = simple("x;");
  // Works from the inside out, each round moving the tree so far into a new outer statement. With
  // depth 2 and an if as wrap the result is an if around an if around x;, and with depth 0 it is
  // x; alone.
  for (int i = 0; i < depth; ++i) statement = wrap(std::move(statement));
  return block({std::move(statement)});
}

// A construct to nest in itself, with what one level of it leaves in the finished graph.
struct DeepCase {
  std::string name;
  // Called once for each level, so it must return a new statement around its argument every time.
  std::function<AstRef(AstRef)> wrap;
  // Zero for plain and labelled blocks, which leave only junctions to be removed; two for an if
  // with an else, its decision and the e; statement.
  std::uint32_t nodes_per_level;  // left after clean-up
  int clean_depth;                // the depth converted whole
};

std::ostream& operator<<(std::ostream& out, const DeepCase& c) {
  return out << c.name;
}

// Each construct is run twice, once through the builder alone and once through the whole
// conversion, so that a failure tells which of the two can't take the depth.
class DeepNesting : public ::testing::TestWithParam<DeepCase> {};

// The builder recurses once per level; a hundred thousand levels must not exhaust the stack.
TEST_P(DeepNesting, HundredThousandLevelsBuild) {
  // The temporary handle lives until the end of this full expression, so the tree is there for the
  // whole build.
  auto graph = build_graph(*nested(100'000, GetParam().wrap), "", "");
  ASSERT_TRUE(graph.has_value()) << graph.error().message();
}

TEST_P(DeepNesting, Convert) {
  const int depth = GetParam().clean_depth;
  auto graph = from_ast(nested(depth, GetParam().wrap), "", "");
  // Only the first 200 characters are shown, to keep a failure on such a huge tree readable;
  // substr from 0 accepts shorter messages too.
  ASSERT_TRUE(graph.has_value()) << graph.error().message().substr(0, 200);
  // The 3 stands for Begin, End and the innermost x;. Vacated slots don't count, so for IfElses at
  // a depth of 100,000 this is 3 + 2 * 100,000 = 200,003. A junction left behind would make the
  // count too high.
  EXPECT_EQ(graph->node_count(), 3 + GetParam().nodes_per_level * depth);
}

// Fors gives true as its condition, so a level leaves one decision and no nodes for the parts that
// are empty. LabelledBlocks uses the label L again at every level, which is allowed as no goto
// names it.
INSTANTIATE_TEST_SUITE_P(
    Graph, DeepNesting,
    ::testing::Values(
        DeepCase{"Blocks", [](AstRef s) { return block({std::move(s)}); }, 0, 100'000},
        DeepCase{"Ifs", [](AstRef s) { return if_("(c)", std::move(s)); }, 1, 100'000},
        DeepCase{"IfElses", [](AstRef s) { return if_("(c)", std::move(s), simple("e;")); }, 2,
                 100'000},
        DeepCase{"Whiles", [](AstRef s) { return while_("(c)", std::move(s)); }, 1, 100'000},
        DeepCase{"DoWhiles", [](AstRef s) { return do_while("(c)", std::move(s)); }, 1, 100'000},
        DeepCase{"Fors", [](AstRef s) { return for_("", "true", "", std::move(s)); }, 1, 100'000},
        DeepCase{"Switches",
                 [](AstRef s) { return switch_("(c)", {"1"}, {labeled({"1"}, std::move(s))}); }, 1,
                 100'000},
        DeepCase{"LabelledBlocks", [](AstRef s) { return labeled({"L"}, block({std::move(s)})); },
                 0, 100'000}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwick
