/*
 * Keeps nodes and edges in two arrays of slots and threads linked lists through them by index.
 * Each edge sits in two doubly linked lists, one at its source and one at its target, so it can be
 * unlinked without a search. Vacated slots form two further lists that work as stacks and reuse
 * the same link fields, and adding pops from them before an array grows. Layouts write all of
 * these lists out and restore them in the same order.
 */
#include "graph/graph.h"

#include <cassert>

namespace tarnwick {

// Exchanging each member leaves the other graph as if newly made. Were its free head to stay at 4,
// say, its next add_node would read slot 4 of an empty array.
Graph& Graph::operator=(Graph&& other) noexcept {
  if (this == &other) return *this;
  nodes_ = std::exchange(other.nodes_, {});
  edges_ = std::exchange(other.edges_, {});
  texts_ = std::exchange(other.texts_, {});
  free_node_ = std::exchange(other.free_node_, kNone);
  free_edge_ = std::exchange(other.free_edge_, kNone);
  node_count_ = std::exchange(other.node_count_, 0);
  edge_count_ = std::exchange(other.edge_count_, 0);
  return *this;
}

void Graph::reserve(std::uint32_t nodes, std::uint32_t edges) {
  nodes_.reserve(nodes);
  edges_.reserve(edges);
}

void Graph::hold(NodeSlot& slot, NodeView weight) {
  slot.kind = weight.kind;
  // An offset rather than a pointer, so it stays right when the store grows and moves.
  slot.text_at = texts_.size();
  slot.text_size = static_cast<std::uint32_t>(weight.text().size());
  if (slot.text_size != 0) texts_ += weight.text();  // most nodes are junctions
}

NodeIndex Graph::add_node(NodeView weight) {
  NodeIndex index;
  if (free_node_ != kNone) {
    index = free_node_;
    // Read the link before the slot is filled, as first_out holds the next vacant slot only until
    // then.
    free_node_ = nodes_[index].first_out;
  } else {
    index = static_cast<NodeIndex>(nodes_.size());
    nodes_.emplace_back();
  }
  // Drops the free-list link, which would otherwise be taken for an edge. first_in needs no reset,
  // because remove_node empties that list before it vacates a slot.
  nodes_[index].first_out = kNone;
  hold(nodes_[index], weight);
  ++node_count_;
  return index;
}

EdgeIndex Graph::add_edge(NodeIndex source, NodeIndex target, EdgeType weight) {
  assert(node(source) && node(target));
  EdgeIndex index;
  if (free_edge_ != kNone) {
    index = free_edge_;
    free_edge_ = edges_[index].next_out;
  } else {
    index = static_cast<EdgeIndex>(edges_.size());
    edges_.emplace_back();
  }
  // These references are taken only after the edge array may have grown, since growth moves the
  // slots.
  EdgeSlot& slot = edges_[index];
  NodeSlot& from = nodes_[source];
  NodeSlot& to = nodes_[target];
  slot.edge = GraphEdge{source, target, weight};
  // The new edge goes in front: if a node's list starts with edge 2 and edge 7 is added, 7 points
  // on to 2, 2 points back to 7, and 7 becomes the head. An edge from a node to itself works too,
  // as the two lists use separate fields.
  slot.next_out = from.first_out;
  slot.prev_out = kNone;
  slot.next_in = to.first_in;
  slot.prev_in = kNone;
  if (slot.next_out != kNone) edges_[slot.next_out].prev_out = index;
  from.first_out = index;
  if (slot.next_in != kNone) edges_[slot.next_in].prev_in = index;
  to.first_in = index;
  ++edge_count_;
  return index;
}

// The slot must be occupied, as its source and target are used as indices right away.
void Graph::remove_edge(EdgeIndex index) {
  EdgeSlot& slot = edges_[index];
  NodeSlot& source = nodes_[slot.edge.source];
  NodeSlot& target = nodes_[slot.edge.target];
  if (slot.prev_out != kNone)
    edges_[slot.prev_out].next_out = slot.next_out;
  else
    source.first_out = slot.next_out;
  if (slot.next_out != kNone) edges_[slot.next_out].prev_out = slot.prev_out;
  if (slot.prev_in != kNone)
    edges_[slot.prev_in].next_in = slot.next_in;
  else
    target.first_in = slot.next_in;
  if (slot.next_in != kNone) edges_[slot.next_in].prev_in = slot.prev_in;
  // Only now may the slot be cleared, since the unlinking above reads its links. Clearing sets the
  // source to kNone, which marks it vacant.
  slot = EdgeSlot{};
  slot.next_out = free_edge_;
  free_edge_ = index;
  --edge_count_;
}

// The order decides which slots are reused: with incoming edge 0 and outgoing edge 1, slot 1 is
// vacated first, so the next added edge gets 0 and the one after it 1. An edge to itself leaves
// both lists in the first loop.
void Graph::remove_node(NodeIndex index) {
  assert(node(index));
  while (nodes_[index].first_out != kNone) remove_edge(nodes_[index].first_out);
  while (nodes_[index].first_in != kNone) remove_edge(nodes_[index].first_in);
  NodeSlot& slot = nodes_[index];
  slot.kind = kVacantKind;
  slot.first_out = free_node_;
  free_node_ = index;
  --node_count_;
}

GraphLayout Graph::layout() const {
  GraphLayout out;
  out.nodes.resize(nodes_.size());
  out.incoming.resize(nodes_.size());
  out.outgoing.resize(nodes_.size());
  for (NodeIndex i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].vacant()) continue;  // no edges; its first link is the free list's
    const NodeView node = view(nodes_[i]);
    out.nodes[i] = GraphNodeType{node.kind, std::string(node.text())};
    for_each_incoming(i, [&](EdgeIndex e, const GraphEdge&) { out.incoming[i].push_back(e); });
    for_each_outgoing(i, [&](EdgeIndex e, const GraphEdge&) { out.outgoing[i].push_back(e); });
  }
  // Vacant slots stay as empty entries, so positions still equal slot indices.
  out.edges.resize(edges_.size());
  for_each_edge([&](EdgeIndex i, const GraphEdge& e) { out.edges[i] = e; });
  for (NodeIndex i = free_node_; i != kNone; i = nodes_[i].first_out) out.free_nodes.push_back(i);
  for (EdgeIndex i = free_edge_; i != kNone; i = edges_[i].next_out) out.free_edges.push_back(i);
  return out;
}

// Slots start out vacant, and edges are filled in before any list is linked through them. Texts
// are stored afresh, so those of removed nodes are gone.
Graph Graph::from_layout(const GraphLayout& layout) {
  Graph g;
  g.nodes_.resize(layout.nodes.size());
  g.edges_.resize(layout.edges.size());
  for (EdgeIndex i = 0; i < layout.edges.size(); ++i) {
    if (!layout.edges[i]) continue;
    g.edges_[i] = EdgeSlot{*layout.edges[i]};
    ++g.edge_count_;
  }
  // Links one list through the given next/prev fields and returns its head.
  auto link = [&g](const std::vector<EdgeIndex>& list, EdgeIndex EdgeSlot::*next,
                   EdgeIndex EdgeSlot::*prev) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      assert(!g.edges_[list[k]].vacant());
      // The first entry's prev and the last one's next are not written, as they are kNone already.
      if (k > 0) g.edges_[list[k]].*prev = list[k - 1];
      if (k + 1 < list.size()) g.edges_[list[k]].*next = list[k + 1];
    }
    return list.empty() ? kNone : list.front();
  };
  for (NodeIndex i = 0; i < layout.nodes.size(); ++i) {
    NodeSlot& slot = g.nodes_[i];
    if (layout.nodes[i]) {
      g.hold(slot, *layout.nodes[i]);
      ++g.node_count_;
    }
    slot.first_in = link(layout.incoming[i], &EdgeSlot::next_in, &EdgeSlot::prev_in);
    // Sets kNone for a vacant node, so the free list has to be linked after this loop.
    slot.first_out = link(layout.outgoing[i], &EdgeSlot::next_out, &EdgeSlot::prev_out);
  }
  // Free lists are linked from their tail so the first entry ends up at the head.
  for (auto it = layout.free_nodes.rbegin(); it != layout.free_nodes.rend(); ++it) {
    assert(g.nodes_[*it].vacant());
    // For the list {4, 2}, slot 2 is pushed first and then 4, which becomes the head and points to
    // 2.
    g.nodes_[*it].first_out = std::exchange(g.free_node_, *it);
  }
  for (auto it = layout.free_edges.rbegin(); it != layout.free_edges.rend(); ++it) {
    assert(g.edges_[*it].vacant());
    g.edges_[*it].next_out = std::exchange(g.free_edge_, *it);
  }
  return g;
}

// The pointer leads into the slot array, so adding an edge may invalidate it.
const GraphEdge* Graph::edge(EdgeIndex index) const {
  if (index >= edges_.size() || edges_[index].vacant()) return nullptr;
  return &edges_[index].edge;
}

}  // namespace tarnwick
