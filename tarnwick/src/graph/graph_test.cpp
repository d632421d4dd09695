/*
 * Tests the slot container under the flow graph: indices stay put when other nodes go, vacated
 * slots are reused last one first, and each node's edge lists run from the newest edge to the
 * oldest. The first tests trace small graphs by hand, and others check that copies, moves and
 * layouts carry this state along. The last one drives the graph and a simple model through the
 * same random changes and compares them after every step. The order of reuse is checked through
 * the indices that later additions return.
 */
#include "graph/graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace tarnwick {
namespace {

using ::testing::ElementsAre;

// This and the next three helpers keep the order in which the graph visits its entries, without
// sorting, so comparing their results checks the order as well as the contents.
std::vector<NodeIndex> node_indices(const Graph& g) {
  std::vector<NodeIndex> out;
  g.for_each_node([&](NodeIndex i, NodeView) { out.push_back(i); });
  return out;
}
std::vector<EdgeIndex> edge_indices(const Graph& g) {
  std::vector<EdgeIndex> out;
  g.for_each_edge([&](EdgeIndex i, const GraphEdge&) { out.push_back(i); });
  return out;
}
std::vector<EdgeIndex> outgoing(const Graph& g, NodeIndex n) {
  std::vector<EdgeIndex> out;
  g.for_each_outgoing(n, [&](EdgeIndex e, const GraphEdge&) { out.push_back(e); });
  return out;
}
std::vector<EdgeIndex> incoming(const Graph& g, NodeIndex n) {
  std::vector<EdgeIndex> out;
  g.for_each_incoming(n, [&](EdgeIndex e, const GraphEdge&) { out.push_back(e); });
  return out;
}
// The indices of `n` edges added between nodes 0 and 1, which reveal the order of reuse.
std::vector<EdgeIndex> add_edges(Graph& g, int n) {
  // This changes the graph: the edges stay in it, and vacant slots are used up before new ones are
  // made.
  std::vector<EdgeIndex> out;
  for (int i = 0; i < n; ++i) out.push_back(g.add_edge(0, 1, EdgeType::normal()));
  return out;
}

Graph with_nodes(int n) {
  Graph g;
  for (int i = 0; i < n; ++i) g.add_node(GraphNodeType::dummy());
  return g;
}

// The slot count includes vacant slots, so it stays 2 while the node count drops to 1.
TEST(Graph, RemovedNodeLeavesItsSlotAndOtherIndicesStay) {
  Graph g;
  EXPECT_EQ(g.add_node(GraphNodeType::begin()), 0u);
  EXPECT_EQ(g.add_node(GraphNodeType::end()), 1u);
  g.remove_node(0);
  EXPECT_EQ(g.node(0), std::nullopt);
  ASSERT_NE(g.node(1), std::nullopt);
  EXPECT_EQ(g.node(1)->kind, GraphNodeType::Kind::End);
  EXPECT_THAT(node_indices(g), ElementsAre(1));
  EXPECT_EQ(g.node_slots(), 2u);
  EXPECT_EQ(g.node_count(), 1u);
}

// Slot 2 was vacated after slot 1 and so comes back first; the third add finds no vacancy and
// opens slot 4.
TEST(Graph, NodeSlotsAreReusedMostRecentlyVacatedFirst) {
  Graph g = with_nodes(4);
  g.remove_node(1);
  g.remove_node(2);
  EXPECT_EQ(g.add_node(GraphNodeType::dummy()), 2u);
  EXPECT_EQ(g.add_node(GraphNodeType::dummy()), 1u);
  EXPECT_EQ(g.add_node(GraphNodeType::dummy()), 4u);
}

// The two lists run from the newest edge to the oldest, while the walk over all edges goes by
// slot.
TEST(Graph, ParallelEdgesAreBothKeptAndListedMostRecentFirst) {
  Graph g = with_nodes(2);
  EdgeIndex first = g.add_edge(0, 1, EdgeType::branch(true));
  EdgeIndex second = g.add_edge(0, 1, EdgeType::branch(false));
  EXPECT_THAT(outgoing(g, 0), ElementsAre(second, first));
  EXPECT_THAT(incoming(g, 1), ElementsAre(second, first));
  EXPECT_THAT(edge_indices(g), ElementsAre(0, 1));
  EXPECT_EQ(g.edge(second)->type, EdgeType::branch(false));
}

// Removing a node takes its outgoing edges (list head first), then its incoming ones; the slot
// vacated last is reused first.
TEST(Graph, RemovalVacatesOutgoingThenIncomingEdgesHeadFirst) {
  Graph g = with_nodes(5);
  EdgeIndex out_a = g.add_edge(4, 0, EdgeType::normal());  // slot 0
  EdgeIndex out_b = g.add_edge(4, 1, EdgeType::normal());  // slot 1
  EdgeIndex in_c = g.add_edge(2, 4, EdgeType::normal());   // slot 2
  EdgeIndex in_d = g.add_edge(3, 4, EdgeType::normal());   // slot 3
  g.remove_node(4);
  EXPECT_TRUE(edge_indices(g).empty());
  // Vacated in the order out_b, out_a, in_d, in_c.
  EXPECT_THAT(add_edges(g, 5), ElementsAre(in_c, in_d, out_a, out_b, 4));
}

TEST(Graph, TwoVacatedEdgeSlotsAreTakenInReverseOrderOfVacating) {
  Graph g = with_nodes(3);
  g.add_edge(0, 1, EdgeType::normal());  // slot 0
  g.add_edge(1, 2, EdgeType::normal());  // slot 1: outgoing of node 1, vacated first
  g.add_edge(0, 2, EdgeType::normal());  // slot 2
  g.remove_node(1);
  EXPECT_THAT(edge_indices(g), ElementsAre(2));
  EXPECT_THAT(add_edges(g, 3), ElementsAre(0, 1, 3));
}

// The loop is in both lists of node 0 but holds one slot. If its slot were vacated once per list,
// the three adds at the end would not return three different indices.
TEST(Graph, SelfLoopHeadsBothListsAndGoesOnce) {
  Graph g = with_nodes(2);
  EdgeIndex out = g.add_edge(0, 1, EdgeType::normal());
  EdgeIndex in = g.add_edge(1, 0, EdgeType::normal());
  EdgeIndex loop = g.add_edge(0, 0, EdgeType::branch(true));
  EXPECT_THAT(outgoing(g, 0), ElementsAre(loop, out));
  EXPECT_THAT(incoming(g, 0), ElementsAre(loop, in));
  g.remove_node(0);
  EXPECT_FALSE(g.has_incoming(1));
  EXPECT_TRUE(outgoing(g, 1).empty());
  // Takes slot 0 again, so that the edges added next have both their nodes.
  g.add_node(GraphNodeType::dummy());
  // Vacated: the loop, the other outgoing edge, then the incoming one.
  EXPECT_THAT(add_edges(g, 3), ElementsAre(in, out, loop));
}

// Unlinking from the head, the middle and the tail of a long incoming list keeps the rest in
// order.
TEST(Graph, UnlinkingKeepsTheOtherEdgesOfAListInOrder) {
  // Edge slots 0 to 5 come from nodes 1 to 6, so the incoming list of node 0 reads 5, 4, 3, 2, 1,
  // 0.
  Graph g = with_nodes(7);
  for (NodeIndex source = 1; source <= 6; ++source) g.add_edge(source, 0, EdgeType::normal());
  // Node 6 takes the head of that list (edge 5), node 3 one from the middle (edge 2) and node 1
  // the tail (edge 0).
  for (NodeIndex removed : {6u, 3u, 1u}) g.remove_node(removed);
  // Edge slot i came from node i + 1.
  EXPECT_THAT(incoming(g, 0), ElementsAre(4, 3, 1));
}

TEST(Graph, CopyKeepsVacantSlotsAndReuseOrder) {
  Graph g = with_nodes(4);
  g.add_edge(0, 1, EdgeType::normal());
  g.add_edge(1, 2, EdgeType::branch(true));
  g.add_edge(2, 3, EdgeType::normal());
  g.add_edge(3, 0, EdgeType::normal());
  // Vacates edge slot 2, then slot 1, so the copy is made while both kinds of slots have
  // vacancies.
  g.remove_node(2);
  Graph copy = g;
  EXPECT_EQ(node_indices(copy), node_indices(g));
  EXPECT_EQ(edge_indices(copy), edge_indices(g));
  EXPECT_THAT(edge_indices(copy), ElementsAre(0, 3));
  // Both sides must take the same slots, which shows that the copy took over the order of reuse
  // and not just the occupied entries.
  EXPECT_EQ(copy.add_node(GraphNodeType::end()), g.add_node(GraphNodeType::end()));
  EXPECT_EQ(add_edges(copy, 3), add_edges(g, 3));
  copy.remove_node(0);
  EXPECT_NE(g.node(0), std::nullopt);  // the copy is independent
}

TEST(Graph, NodesKeepTheirOwnTextsThroughReuseCopiesAndLayouts) {
  const std::string long_text(40, 'a');  // past a string's own room
  Graph g;
  g.add_node(GraphNodeType::node("first"));
  g.add_node(GraphNodeType::choice("x < 10"));
  g.add_node(GraphNodeType::node(long_text));
  g.remove_node(0);
  EXPECT_EQ(g.add_node(GraphNodeType::dummy()), 0u);
  g.remove_node(1);
  // The argument refers to text inside the graph that is being added to, so the add must still get
  // the text right if its storage has to grow.
  EXPECT_EQ(g.add_node(GraphNodeType::node("again")), 1u);
  // A node made from another node of the same graph, whose text the graph itself holds.
  EXPECT_EQ(g.add_node(*g.node(2)), 3u);
  const Graph copy = g;
  const Graph rebuilt = Graph::from_layout(g.layout());
  for (const Graph* graph : std::initializer_list<const Graph*>{&g, &copy, &rebuilt}) {
    EXPECT_EQ(*graph->node(0), GraphNodeType::dummy());
    EXPECT_EQ(*graph->node(1), GraphNodeType::node("again"));
    EXPECT_EQ(*graph->node(2), GraphNodeType::node(long_text));
    EXPECT_EQ(*graph->node(3), GraphNodeType::node(long_text));
  }
}

// A graph rebuilt from its layout is the same graph, reuse order included.
TEST(Graph, LayoutRebuildsTheSameGraph) {
  // The fixed seed gives the same graphs on every run, so a failing round can be repeated.
  std::mt19937 random(77);
  for (int round = 0; round < 100; ++round) {
    Graph g = with_nodes(2 + static_cast<int>(random() % 8));
    for (int k = static_cast<int>(random() % 30); k > 0; --k) {
      auto pick = [&] { return static_cast<NodeIndex>(random() % g.node_slots()); };
      NodeIndex s = pick(), t = pick();
      if (g.node(s) && g.node(t)) g.add_edge(s, t, EdgeType::branch(random() % 2));
    }
    for (int k = static_cast<int>(random() % 3); k > 0; --k) {
      // The second pick can hit the slot that the first one vacated, hence the check before
      // removing.
      NodeIndex n = static_cast<NodeIndex>(random() % g.node_slots());
      if (g.node(n)) g.remove_node(n);
    }
    Graph rebuilt = Graph::from_layout(g.layout());
    ASSERT_EQ(rebuilt.layout(), g.layout());
    EXPECT_EQ(rebuilt.node_count(), g.node_count());
    std::uint32_t occupied = 0;
    g.for_each_edge([&](EdgeIndex, const GraphEdge&) { ++occupied; });
    EXPECT_EQ(g.edge_count(), occupied);
    EXPECT_EQ(rebuilt.edge_count(), occupied);
    // Equal layouts are not the end of the test: both graphs are changed in the same way and
    // compared again. The self-loops extend both edge lists of the new node.
    const NodeIndex n = rebuilt.add_node(GraphNodeType::end());
    ASSERT_EQ(n, g.add_node(GraphNodeType::end()));
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(rebuilt.add_edge(n, n, EdgeType::normal()), g.add_edge(n, n, EdgeType::normal()));
    ASSERT_EQ(rebuilt.layout(), g.layout());
  }
}

// Slots 2 and 0 are vacated, in that order, before the move. Had the source kept its old record of
// vacancies, the two adds would return 0 and 2 instead of 0 and 1.
TEST(Graph, MovedFromGraphIsEmptyAndUsable) {
  Graph g = with_nodes(3);
  g.add_edge(0, 1, EdgeType::normal());
  g.remove_node(2);
  g.remove_node(0);
  Graph moved = std::move(g);
  EXPECT_THAT(node_indices(moved), ElementsAre(1));
  EXPECT_EQ(g.node_slots(), 0u);  // NOLINT: use after move is the point here
  EXPECT_EQ(g.node_count(), 0u);  // NOLINT
  EXPECT_EQ(g.edge_count(), 0u);  // NOLINT
  EXPECT_EQ(g.add_node(GraphNodeType::end()), 0u);
  EXPECT_EQ(g.add_node(GraphNodeType::end()), 1u);
  EXPECT_EQ(g.add_edge(0, 1, EdgeType::normal()), 0u);
  // Assigning over a graph that has contents replaces them: node 1 alone becomes nodes 0 and 1
  // with the edge between them.
  moved = std::move(g);
  EXPECT_THAT(node_indices(moved), ElementsAre(0, 1));
  EXPECT_THAT(edge_indices(moved), ElementsAre(0));
}

// A plain model of the container rules (lists as vectors, searched linearly) that the real one
// must match through any sequence of additions and removals.
class Model {
 public:
  // A reused slot needs no clearing of its edge lists, because remove_node left them empty. The
  // three vectors indexed by node grow together.
  NodeIndex add_node() {
    NodeIndex i;
    if (!free_nodes_.empty()) {
      i = free_nodes_.back();
      free_nodes_.pop_back();
      present_[i] = true;
    } else {
      i = static_cast<NodeIndex>(present_.size());
      present_.push_back(true);
      out_.emplace_back();
      in_.emplace_back();
    }
    return i;
  }
  // Both nodes must already have a slot. Inserting at the front gives the order from newest to
  // oldest, and a self-loop enters both lists of its node.
  EdgeIndex add_edge(NodeIndex s, NodeIndex t) {
    EdgeIndex e;
    if (!free_edges_.empty()) {
      e = free_edges_.back();
      free_edges_.pop_back();
    } else {
      e = static_cast<EdgeIndex>(edges_.size());
      edges_.emplace_back();
    }
    edges_[e] = std::pair(s, t);
    out_[s].insert(out_[s].begin(), e);
    in_[t].insert(in_[t].begin(), e);
    return e;
  }
  // Outgoing edges must go first, as this order decides which edge slots are reused first. A
  // self-loop goes with them and is then missing from the incoming list too. Each call shortens
  // the list, so both loops end.
  void remove_node(NodeIndex n) {
    while (!out_[n].empty()) remove_edge(out_[n].front());
    while (!in_[n].empty()) remove_edge(in_[n].front());
    present_[n] = false;
    free_nodes_.push_back(n);
  }
  bool present(NodeIndex n) const { return present_[n]; }
  std::vector<NodeIndex> present_nodes() const {
    std::vector<NodeIndex> out;
    for (NodeIndex i = 0; i < present_.size(); ++i)
      if (present_[i]) out.push_back(i);
    return out;
  }
  std::vector<EdgeIndex> present_edges() const {
    std::vector<EdgeIndex> out;
    for (EdgeIndex i = 0; i < edges_.size(); ++i)
      if (edges_[i]) out.push_back(i);
    return out;
  }
  // The edge must be present, since the optional is read without a check.
  std::pair<NodeIndex, NodeIndex> endpoints(EdgeIndex e) const { return *edges_[e]; }
  const std::vector<EdgeIndex>& out(NodeIndex n) const { return out_[n]; }
  const std::vector<EdgeIndex>& in(NodeIndex n) const { return in_[n]; }

 private:
  void remove_edge(EdgeIndex e) {
    // Copies the endpoints, so they outlast the reset below.
    auto [s, t] = *edges_[e];
    std::erase(out_[s], e);
    std::erase(in_[t], e);
    edges_[e].reset();
    free_edges_.push_back(e);
  }
  std::vector<bool> present_;
  // An empty entry is a vacant slot; entries are never erased, so the other indices hold.
  std::vector<std::optional<std::pair<NodeIndex, NodeIndex>>> edges_;
  std::vector<std::vector<EdgeIndex>> out_, in_;
  // This and the next list hold vacant slots in the order they were vacated; taking from the back
  // reuses the latest first.
  std::vector<NodeIndex> free_nodes_;
  std::vector<EdgeIndex> free_edges_;
};

TEST(Graph, MatchesThePlainModelThroughRandomChanges) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    Graph g;
    Model model;
    for (int step = 0; step < 120; ++step) {
      std::vector<NodeIndex> present = model.present_nodes();
      auto pick = [&] { return present[random() % present.size()]; };
      unsigned choice = random() % 10;
      // With fewer than two nodes a node is always added, which also keeps pick from dividing by
      // zero. Otherwise, of ten equally treated values, two add a node, seven add an edge and one
      // removes a node, so edges pile up between removals.
      if (present.size() < 2 || choice < 2) {
        ASSERT_EQ(g.add_node(GraphNodeType::dummy()), model.add_node());
      } else if (choice < 9) {
        // Self-loops are forced in one case of eight, besides those that two equal picks make by
        // chance.
        NodeIndex s = pick(), t = random() % 8 == 0 ? s : pick();
        ASSERT_EQ(g.add_edge(s, t, EdgeType::normal()), model.add_edge(s, t));
      } else {
        NodeIndex n = pick();
        g.remove_node(n);
        model.remove_node(n);
      }
      // Comparing everything after each step makes a mismatch show at the change that caused it,
      // not many steps later.
      ASSERT_EQ(node_indices(g), model.present_nodes());
      ASSERT_EQ(edge_indices(g), model.present_edges());
      for (EdgeIndex e : model.present_edges()) {
        ASSERT_EQ(std::pair(g.edge(e)->source, g.edge(e)->target), model.endpoints(e));
      }
      for (NodeIndex n : model.present_nodes()) {
        ASSERT_EQ(outgoing(g, n), model.out(n));
        ASSERT_EQ(incoming(g, n), model.in(n));
        ASSERT_EQ(g.has_incoming(n), !model.in(n).empty());
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
