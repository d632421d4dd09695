#include "graph/clean_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "error_payload.h"
#include "graph/build.h"
#include "graph/bypass.h"
#include "graph/graph_dump.h"
#include "graph/testing/graph_listing.h"
#include "graph/testing/literal_clean_up.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using Lines = std::vector<std::string>;

// The slots a graph would hand out next, most recently vacated first.
std::vector<EdgeIndex> next_edge_slots(Graph graph) {
  std::vector<EdgeIndex> slots;
  NodeIndex anchor = graph.add_node(GraphNodeType::dummy());
  for (std::uint32_t i = 0, n = graph.edge_slots(); i <= n; ++i)
    slots.push_back(graph.add_edge(anchor, anchor, EdgeType::normal()));
  return slots;
}

// Same nodes and edges in the same slots, with the same slots free in the same order.
void expect_same_graph(const Graph& a, const Graph& b) {
  EXPECT_EQ(graph_dump(a), graph_dump(b));
  EXPECT_EQ(a.node_slots(), b.node_slots());
  EXPECT_EQ(a.edge_slots(), b.edge_slots());
  EXPECT_EQ(next_edge_slots(a), next_edge_slots(b));
}

TEST(CleanUp, UnreachedJunctionsGoLowestIndexFirst) {
  // Nothing leads to 2 and 3; 2 -> 5 -> 1 and 3 -> 4 -> 1. Removing 2 leaves 5 unreached, but 3
  // and then 4 come first. The order shows in the slots vacated: the last one is reused first.
  Graph g;
  g.add_node(GraphNodeType::begin());
  g.add_node(GraphNodeType::end());
  for (int i = 0; i < 4; ++i) g.add_node(GraphNodeType::dummy());
  g.add_edge(2, 5, EdgeType::normal());  // 0
  g.add_edge(3, 4, EdgeType::normal());  // 1
  g.add_edge(4, 1, EdgeType::normal());  // 2
  g.add_edge(5, 1, EdgeType::normal());  // 3
  ASSERT_TRUE(clean_up(g).has_value());
  EXPECT_EQ(testing::node_list(g), (Lines{"0 Begin", "1 End"}));
  EXPECT_EQ(next_edge_slots(g), (std::vector<EdgeIndex>{3, 2, 1, 0, 4}));
}

TEST(CleanUp, JunctionOnlyLeadingToItselfSwallowsItsFlow) {
  Graph g;
  g.add_node(GraphNodeType::begin());
  g.add_node(GraphNodeType::end());
  g.add_node(GraphNodeType::dummy());
  g.add_edge(0, 2, EdgeType::normal());
  g.add_edge(2, 2, EdgeType::normal());
  ASSERT_TRUE(clean_up(g).has_value());
  EXPECT_EQ(testing::node_list(g), (Lines{"0 Begin", "1 End"}));
  EXPECT_TRUE(testing::edge_list(g).empty());
}

// An empty box examined in the last phase fails with the graph as the junction phase left it.
TEST(CleanUp, ErrorCarriesTheGraphAsExamined) {
  Graph g;
  g.add_node(GraphNodeType::begin());
  g.add_node(GraphNodeType::end());
  g.add_node(GraphNodeType::node(""));
  g.add_node(GraphNodeType::dummy());
  g.add_edge(0, 3, EdgeType::normal());
  g.add_edge(3, 2, EdgeType::normal());
  g.add_edge(2, 1, EdgeType::branch(true));
  g.add_edge(2, 1, EdgeType::branch(false));
  auto cleaned = clean_up(g);
  ASSERT_FALSE(cleaned.has_value());
  const auto* e = payload_if<error::UnexpectedOutgoingEdge>(cleaned.error());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->node, 2u);
  EXPECT_EQ(e->neighbors, (std::vector<NodeIndex>{1, 1}));
  EXPECT_EQ(testing::edge_list(*e->graph),
            (Lines{"2: 2 -> 1 true", "3: 2 -> 1 false", "4: 0 -> 2"}));
}

// Random graphs of every shape the clean-up can meet: junctions and empty boxes with zero, one
// or two successors, chains and cycles of them, self-loops, parallel edges, vacant slots.
Graph random_graph(std::mt19937& random) {
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  Graph g;
  const int n = 2 + static_cast<int>(random() % 30);
  for (int i = 0; i < n; ++i) {
    int roll = static_cast<int>(random() % 100);
    if (roll < 50)
      g.add_node(GraphNodeType::dummy());
    else if (roll < 62)
      g.add_node(GraphNodeType::node(""));
    else if (roll < 78)
      g.add_node(GraphNodeType::node("s" + std::to_string(i)));
    else if (roll < 92)
      g.add_node(GraphNodeType::choice("c" + std::to_string(i)));
    else
      g.add_node(i % 2 ? GraphNodeType::end() : GraphNodeType::begin());
  }
  std::vector<GraphEdge> edges;
  auto target = [&](NodeIndex from) {
    return chance(8) ? from : static_cast<NodeIndex>(random() % n);
  };
  for (NodeIndex i = 0; i < static_cast<NodeIndex>(n); ++i) {
    const NodeView node = *g.node(i);
    if (node.kind == GraphNodeType::Kind::Choice) {
      edges.push_back({i, target(i), EdgeType::branch(true)});
      edges.push_back({i, target(i), EdgeType::branch(false)});
    } else if (node.kind != GraphNodeType::Kind::End) {
      bool broken = (node.kind == GraphNodeType::Kind::Dummy || node.text().empty()) && chance(6);
      int successors = broken ? static_cast<int>(random() % 3) * 1 : 1;
      if (successors == 1 && broken) successors = 2;
      for (int k = 0; k < successors; ++k) edges.push_back({i, target(i), EdgeType::normal()});
    }
  }
  if (chance(30) && !edges.empty()) edges.push_back(edges[random() % edges.size()]);  // parallel
  std::shuffle(edges.begin(), edges.end(), random);
  for (const GraphEdge& e : edges) g.add_edge(e.source, e.target, e.type);
  for (int k = 0, removals = static_cast<int>(random() % 3); k < removals; ++k) {
    NodeIndex victim = static_cast<NodeIndex>(random() % n);
    if (g.node(victim)) g.remove_node(victim);
  }
  return g;
}

// Long chains of junctions and empty boxes, as nested loops make them: back edges from
// decisions into the chain, junctions and boxes that lead to themselves, extra edges from
// anywhere into the chain's nodes (so in-lists are long and travel far), node indices in
// shuffled order so the bypasses do not follow the chain. With `planted`, one link of the
// chain, anywhere along it, leads nowhere or to two places.
Graph chain_graph(std::mt19937& random, bool planted) {
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  const int length = 2 + static_cast<int>(random() % 60);
  std::vector<NodeIndex> chain(length);  // chain[k] is the node index of the k-th link
  for (int k = 0; k < length; ++k) chain[k] = static_cast<NodeIndex>(k + 2);
  std::shuffle(chain.begin(), chain.end(), random);
  std::vector<GraphNodeType> weights(length + 2, GraphNodeType::dummy());
  weights[0] = GraphNodeType::begin();
  weights[1] = GraphNodeType::end();
  for (int k = 0; k < length; ++k) {
    int roll = static_cast<int>(random() % 100);
    if (roll < 15)
      weights[chain[k]] = GraphNodeType::choice("c" + std::to_string(k));
    else if (roll < 30)
      weights[chain[k]] = GraphNodeType::node("");
    else if (roll < 36)
      weights[chain[k]] = GraphNodeType::node("s" + std::to_string(k));
  }
  const int broken = planted ? static_cast<int>(random() % length) : -1;
  if (planted)
    weights[chain[broken]] = random() % 2 ? GraphNodeType::dummy() : GraphNodeType::node("");
  Graph g;
  for (const GraphNodeType& w : weights) g.add_node(w);
  std::vector<GraphEdge> edges{{0, chain[0], EdgeType::normal()}};
  auto link = [&](int k) { return k + 1 < length ? chain[k + 1] : NodeIndex{1}; };
  for (int k = 0; k < length; ++k) {
    const NodeIndex from = chain[k];
    if (k == broken) {
      for (int n = random() % 2 ? 0 : 2; n > 0; --n)
        edges.push_back({from, link(k), EdgeType::normal()});
    } else if (weights[from].kind == GraphNodeType::Kind::Choice) {
      NodeIndex back = chain[random() % (k + 1)];
      edges.push_back({from, back, EdgeType::branch(true)});
      edges.push_back({from, link(k), EdgeType::branch(false)});
    } else {
      edges.push_back({from, chance(5) ? from : link(k), EdgeType::normal()});
      if (chance(1)) edges.push_back({from, link(k), EdgeType::normal()});  // broken
    }
  }
  for (int extra = static_cast<int>(random() % (2 * length)); extra > 0; --extra) {
    // From nodes that may have any number of successors.
    NodeIndex source = static_cast<NodeIndex>(random() % (length + 2));
    const GraphNodeType& w = weights[source];
    if (w.kind == GraphNodeType::Kind::End || is_junction(w) || is_empty_box(w)) continue;
    edges.push_back({source, chain[random() % length], EdgeType::normal()});
  }
  std::shuffle(edges.begin() + 1, edges.end(), random);
  for (const GraphEdge& e : edges) g.add_edge(e.source, e.target, e.type);
  return g;
}

// Cleans a copy of `input` both ways and expects the same outcome: the same graph (down to
// every in- and out-list order and the free slots' order), or the same error.
// `eager_edges` as for clean_up(); none for its own choice.
void expect_same_as_literal(const Graph& input, std::optional<std::uint64_t> eager_edges,
                            int& succeeded, int& failed) {
  Graph fast = input;
  Graph literal = input;
  SCOPED_TRACE(graph_dump(input));
  auto fast_result = eager_edges ? clean_up(fast, *eager_edges) : clean_up(fast);
  auto literal_result = testing::literal_clean_up(literal);
  ASSERT_EQ(fast_result.has_value(), literal_result.has_value());
  if (fast_result) {
    ++succeeded;
    expect_same_graph(fast, literal);
    EXPECT_EQ(fast.layout(), literal.layout());
  } else {
    ++failed;
    const auto* a = payload_if<error::UnexpectedOutgoingEdge>(fast_result.error());
    const auto* b = payload_if<error::UnexpectedOutgoingEdge>(literal_result.error());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->node, b->node);
    EXPECT_EQ(a->neighbors, b->neighbors);
    expect_same_graph(*a->graph, *b->graph);
    EXPECT_EQ(a->graph->layout(), b->graph->layout());
  }
}

TEST(CleanUp, SameOrderAsTheLiteralRescanOnRandomGraphs) {
  std::mt19937 random(20240601);
  int succeeded = 0, failed = 0;
  for (int round = 0; round < 5000; ++round) {
    expect_same_as_literal(random_graph(random), std::nullopt, succeeded, failed);
    if (::testing::Test::HasFailure()) return;
  }
  // Both outcomes must be common, or the comparison proves little.
  EXPECT_GT(succeeded, 500);
  EXPECT_GT(failed, 500);
}

// The bulk re-linking from the first bypass on (bound 0) and from part way through (small
// bounds), on every kind of random graph; on chains with a broken link it fails part way
// through its bulk steps, and must fail exactly where, and with the graph, the steps one by one
// do.
TEST(CleanUp, BulkRelinkingSameAsTheLiteralRescan) {
  struct Shape {
    const char* what;
    Graph (*make)(std::mt19937&);
    int succeeded, failed;  // each outcome at least this often, or the comparison proves little
  };
  const Shape shapes[] = {
      {"random graphs", random_graph, 1000, 300},
      {"chains", [](std::mt19937& r) { return chain_graph(r, false); }, 1000, 300},
      {"chains with a broken link", [](std::mt19937& r) { return chain_graph(r, true); }, 0, 4000},
  };
  std::mt19937 random(99);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    int succeeded = 0, failed = 0;
    for (int round = 0; round < 3000; ++round) {
      const Graph input = shape.make(random);
      for (std::uint64_t bound : {std::uint64_t{0}, std::uint64_t{random() % 40}}) {
        expect_same_as_literal(input, bound, succeeded, failed);
        if (::testing::Test::HasFailure()) return;
      }
    }
    EXPECT_GE(succeeded, shape.succeeded);
    EXPECT_GE(failed, shape.failed);
  }
}

// Do-while loops nested deep pass each loop's back edge down the chain of body entries, so the
// clean-up goes over to bulk re-linking long before it meets the innermost statements; a jump
// to a missing label, or a label on two statements, fails there.
TEST(CleanUp, DeepLoopsFailingInnermostSameAsTheLiteralRescan) {
  constexpr int kDepth = 3'000;
  for (std::string inner : {"{ x++; }", "{ x++; goto nowhere; }", "{ L: x++; L: x++; goto L; }"}) {
    SCOPED_TRACE(inner);
    std::string source = "int main() {\n";
    for (int i = 0; i < kDepth; ++i) source += "do ";
    source += inner;
    for (int i = 0; i < kDepth; ++i) source += " while (a);";
    source += "\n}\n";
    auto root = parse(source, std::nullopt);
    ASSERT_TRUE(root.has_value());
    auto built = build_graph(**root, source, "");
    ASSERT_TRUE(built.has_value());
    int succeeded = 0, failed = 0;
    for (std::optional<std::uint64_t> bound :
         {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{0}})
      expect_same_as_literal(*built, bound, succeeded, failed);
    EXPECT_EQ(failed, inner == "{ x++; }" ? 0 : 2);
  }
}

}  // namespace
}  // namespace tarnwick
