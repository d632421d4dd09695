#include "graph/graph.h"

#include <cassert>

namespace tarnwick {

Graph& Graph::operator=(Graph&& other) noexcept {
  if (this == &other) return *this;
  nodes_ = std::exchange(other.nodes_, {});
  edges_ = std::exchange(other.edges_, {});
  free_node_ = std::exchange(other.free_node_, kNone);
  free_edge_ = std::exchange(other.free_edge_, kNone);
  node_count_ = std::exchange(other.node_count_, 0);
  return *this;
}

NodeIndex Graph::add_node(GraphNodeType weight) {
  NodeIndex index;
  if (free_node_ != kNone) {
    index = free_node_;
    free_node_ = nodes_[index].next_free;
    nodes_[index] = NodeSlot{};
  } else {
    index = static_cast<NodeIndex>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[index].weight = std::move(weight);
  ++node_count_;
  return index;
}

EdgeIndex Graph::add_edge(NodeIndex source, NodeIndex target, EdgeType weight) {
  assert(node(source) && node(target));
  EdgeIndex index;
  if (free_edge_ != kNone) {
    index = free_edge_;
    free_edge_ = edges_[index].next_free;
  } else {
    index = static_cast<EdgeIndex>(edges_.size());
    edges_.emplace_back();
  }
  EdgeSlot& slot = edges_[index];
  slot = EdgeSlot{GraphEdge{source, target, weight}, true};
  slot.next_out = nodes_[source].first_out;
  if (slot.next_out != kNone) edges_[slot.next_out].prev_out = index;
  nodes_[source].first_out = index;
  slot.next_in = nodes_[target].first_in;
  if (slot.next_in != kNone) edges_[slot.next_in].prev_in = index;
  nodes_[target].first_in = index;
  return index;
}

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
  slot = EdgeSlot{};
  slot.next_free = free_edge_;
  free_edge_ = index;
}

void Graph::remove_node(NodeIndex index) {
  assert(node(index));
  while (nodes_[index].first_out != kNone) remove_edge(nodes_[index].first_out);
  while (nodes_[index].first_in != kNone) remove_edge(nodes_[index].first_in);
  nodes_[index] = NodeSlot{};
  nodes_[index].next_free = free_node_;
  free_node_ = index;
  --node_count_;
}

const GraphNodeType* Graph::node(NodeIndex index) const {
  if (index >= nodes_.size() || !nodes_[index].weight) return nullptr;
  return &*nodes_[index].weight;
}

const GraphEdge* Graph::edge(EdgeIndex index) const {
  if (index >= edges_.size() || !edges_[index].occupied) return nullptr;
  return &edges_[index].edge;
}

}  // namespace tarnwick
