// The flow graph: a directed graph with stable slot indices. Node identifiers in the output
// are slot indices and edges are written in slot order, so the rules below are part of the
// output format:
//  - removing a node or an edge vacates its slot; other indices never change;
//  - adding reuses the most recently vacated slot first, else appends a slot;
//  - a new edge heads its source's outgoing list and its target's incoming list;
//  - removing a node removes its outgoing edges (list head first), then its incoming ones;
//  - a copy keeps vacant slots and the reuse order.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick {

using NodeIndex = std::uint32_t;
using EdgeIndex = std::uint32_t;

// The weight of a node: a terminal, a statement box, a decision diamond or a junction.
struct GraphNodeType {
  enum class Kind : std::uint8_t { Dummy, Begin, End, Node, Choice };
  Kind kind;
  std::string text;  // Node and Choice only; stored exactly, unescaped

  static GraphNodeType dummy() { return {Kind::Dummy, {}}; }
  static GraphNodeType begin() { return {Kind::Begin, {}}; }
  static GraphNodeType end() { return {Kind::End, {}}; }
  static GraphNodeType node(std::string text) { return {Kind::Node, std::move(text)}; }
  static GraphNodeType choice(std::string text) { return {Kind::Choice, std::move(text)}; }
  bool operator==(const GraphNodeType&) const = default;
};

// A node's kind and text as a graph holds them, its text in the graph's own store (valid until
// the graph changes), or seen through a GraphNodeType. Two words, so that it is passed in
// registers.
class NodeView {
 public:
  constexpr NodeView(GraphNodeType::Kind kind, std::string_view text = {})
      : kind(kind), text_size_(static_cast<std::uint32_t>(text.size())), text_(text.data()) {}
  NodeView(const GraphNodeType& node) : NodeView(node.kind, node.text) {}  // NOLINT: a view
  // Node and Choice only.
  std::string_view text() const { return {text_, text_size_}; }
  bool operator==(const NodeView& other) const {
    return kind == other.kind && text() == other.text();
  }

  GraphNodeType::Kind kind;

 private:
  std::uint32_t text_size_;
  const char* text_;
};
static_assert(sizeof(NodeView) == 16);

// The weight of an edge: unconditional flow, or one exit of a decision.
struct EdgeType {
  enum class Kind : std::uint8_t { Branch, Normal };
  Kind kind;
  bool flag = false;  // Branch only: true when the condition holds

  static EdgeType normal() { return {Kind::Normal, false}; }
  static EdgeType branch(bool flag) { return {Kind::Branch, flag}; }
  bool operator==(const EdgeType&) const = default;
};

// The name of a node kind: "Dummy", "Begin", "End", "Node" or "Choice".
std::string_view kind_name(GraphNodeType::Kind kind);

// The debug names used by the graph dump: "Dummy", "Node(\"text\")", "Branch(true)", ...
std::string debug_name(NodeView node);
std::string debug_name(const EdgeType& edge);

struct GraphEdge {
  NodeIndex source;
  NodeIndex target;
  EdgeType type;
  bool operator==(const GraphEdge&) const = default;
};

// A graph spelled out slot by slot, with every list in its order (heads first), for code that
// rebuilds a graph outside the container and must hand it back exactly.
struct GraphLayout {
  std::vector<std::optional<GraphNodeType>> nodes;  // by slot; empty when vacant
  std::vector<std::optional<GraphEdge>> edges;      // by slot; empty when vacant
  std::vector<std::vector<EdgeIndex>> incoming;     // by node slot
  std::vector<std::vector<EdgeIndex>> outgoing;     // by node slot
  std::vector<NodeIndex> free_nodes;                // most recently vacated first
  std::vector<EdgeIndex> free_edges;                // most recently vacated first
  bool operator==(const GraphLayout&) const = default;
};

class Graph {
 public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  Graph() = default;
  Graph(const Graph&) = default;
  Graph& operator=(const Graph&) = default;
  // A moved-from graph is empty and usable (its free lists must not point into slots it lost).
  Graph(Graph&& other) noexcept { *this = std::move(other); }
  Graph& operator=(Graph&& other) noexcept;

  // The graph's complete layout, and the graph of a layout. from_layout() trusts its input
  // (checked by assertions only): every edge must appear once in its source's outgoing list and
  // once in its target's incoming list, and every vacant slot once in its free list.
  GraphLayout layout() const;
  static Graph from_layout(const GraphLayout& layout);

  // Makes room for this many node and edge slots in all, so that adding up to them allocates
  // nothing.
  void reserve(std::uint32_t nodes, std::uint32_t edges);

  // Adds a node, copying its text, and returns its index.
  NodeIndex add_node(NodeView weight);
  // Adds an edge between two present nodes and returns its index.
  EdgeIndex add_edge(NodeIndex source, NodeIndex target, EdgeType weight);
  // Removes a present node with all its edges.
  void remove_node(NodeIndex node);

  // The node or edge in a slot, or none (null) when the slot is vacant or out of range.
  // Inline, as every pass over the slots asks for each of them.
  std::optional<NodeView> node(NodeIndex index) const {
    if (index >= nodes_.size() || nodes_[index].vacant()) return std::nullopt;
    return view(nodes_[index]);
  }
  const GraphEdge* edge(EdgeIndex index) const;

  // Slot counts, vacant slots included.
  std::uint32_t node_slots() const { return static_cast<std::uint32_t>(nodes_.size()); }
  std::uint32_t edge_slots() const { return static_cast<std::uint32_t>(edges_.size()); }
  std::uint32_t node_count() const { return node_count_; }
  std::uint32_t edge_count() const { return edge_count_; }
  // The bytes of text the graph holds for its nodes, at least those of the nodes present.
  std::size_t text_bytes() const { return texts_.size(); }

  bool has_incoming(NodeIndex node) const { return nodes_[node].first_in != kNone; }

  // Visits the node's incoming edges, most recently added first: f(EdgeIndex, const GraphEdge&).
  template <class F>
  void for_each_incoming(NodeIndex node, F&& f) const {
    for (EdgeIndex e = nodes_[node].first_in; e != kNone; e = edges_[e].next_in)
      f(e, edges_[e].edge);
  }
  // Visits the node's outgoing edges, most recently added first: f(EdgeIndex, const GraphEdge&).
  template <class F>
  void for_each_outgoing(NodeIndex node, F&& f) const {
    for (EdgeIndex e = nodes_[node].first_out; e != kNone; e = edges_[e].next_out)
      f(e, edges_[e].edge);
  }
  // Visits the occupied node slots in ascending order: f(NodeIndex, NodeView), which adds no
  // node.
  template <class F>
  void for_each_node(F&& f) const {
    const NodeIndex slots = node_slots();
    for (NodeIndex i = 0; i < slots; ++i)
      if (!nodes_[i].vacant()) f(i, view(nodes_[i]));
  }
  // Visits the occupied edge slots in ascending order: f(EdgeIndex, const GraphEdge&), which
  // adds no edge.
  template <class F>
  void for_each_edge(F&& f) const {
    const EdgeIndex slots = edge_slots();
    for (EdgeIndex i = 0; i < slots; ++i)
      if (!edges_[i].vacant()) f(i, edges_[i].edge);
  }

 private:
  // Slots are kept small, as the builder, the clean-up and the writers spend their time on
  // memory traffic: a node's text lives in one store for all nodes, which also spares an
  // allocation per long text. A vacant node slot holds a kind no node has; having no edges, it
  // keeps the next vacant slot in its first link. A text is never longer than the source it was
  // taken from, and tree-sitter reads sources of less than 4 GiB; a switch's comparison joins two
  // separate parts of it.
  static constexpr auto kVacantKind = static_cast<GraphNodeType::Kind>(0xFF);
  struct NodeSlot {
    std::uint64_t text_at = 0;  // in texts_
    std::uint32_t text_size = 0;
    EdgeIndex first_out = kNone;  // while vacant: the next vacant slot
    EdgeIndex first_in = kNone;
    GraphNodeType::Kind kind = kVacantKind;
    bool vacant() const { return kind == kVacantKind; }
  };
  static_assert(sizeof(NodeSlot) == 24);
  // A vacant edge slot has no source and is in no list; next_out holds the next vacant slot.
  // Aligned to 32 bytes, so that finding a slot is a shift.
  struct alignas(32) EdgeSlot {
    GraphEdge edge{kNone, kNone, EdgeType::normal()};
    EdgeIndex next_out = kNone, prev_out = kNone;
    EdgeIndex next_in = kNone, prev_in = kNone;
    bool vacant() const { return edge.source == kNone; }
  };
  static_assert(sizeof(EdgeSlot) == 32);

  NodeView view(const NodeSlot& slot) const {
    return {slot.kind, std::string_view(texts_.data() + slot.text_at, slot.text_size)};
  }
  // Gives `slot` the weight, its text appended to the store.
  void hold(NodeSlot& slot, NodeView weight);
  void remove_edge(EdgeIndex edge);

  std::vector<NodeSlot> nodes_;
  std::string texts_;  // every node's text, one after the other; a removed node's stays
  std::vector<EdgeSlot> edges_;
  NodeIndex free_node_ = kNone;  // most recently vacated node slot
  EdgeIndex free_edge_ = kNone;  // most recently vacated edge slot
  std::uint32_t node_count_ = 0;
  std::uint32_t edge_count_ = 0;
};

}  // namespace tarnwick
