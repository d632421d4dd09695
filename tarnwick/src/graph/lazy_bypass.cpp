#include "graph/lazy_bypass.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "graph/implicit_sequence.h"

namespace tarnwick {
namespace {

using Handle = SequencePool::Handle;
constexpr Handle kEmpty = SequencePool::kEmpty;

// The graph during the bypass steps. Bypassing D, whose in-list is e1..em (head first) and whose
// one out edge is o = D -> R, adds ek' = source(ek) -> R in the free slots F[0..m) at the head of
// R's in-list, so R's in-list becomes em'..e1' followed by the old one; removing D then frees
// o's slot, then e1's .. em's, so F becomes slot(em)..slot(e1), slot(o), F[m..). Each edge is
// therefore kept as a record (source, kind, creation stamp) that moves with its group from
// in-list to in-list, while its slot comes from a parallel sequence of slots: every in-list is
// a pair of aligned sequences, records and slots, and a bypass is a few splits, joins and
// reversals. A record's source never changes, so the out-lists are only counted here and
// ordered by creation stamp at the end (a new edge heads its source's out-list).
class LazyGraph {
 public:
  explicit LazyGraph(const Graph& graph) : layout_(graph.layout()) {
    const auto nodes = static_cast<NodeIndex>(layout_.nodes.size());
    records_.resize(layout_.edges.size());
    records_in_.assign(nodes, kEmpty);
    slots_in_.assign(nodes, kEmpty);
    out_count_.assign(nodes, 0);
    out_xor_.assign(nodes, 0);
    // Stamps below zero keep each out-list's order; edges made later get greater ones.
    for (NodeIndex x = 0; x < nodes; ++x) {
      for (std::size_t p = 0; p < layout_.outgoing[x].size(); ++p)
        records_[layout_.outgoing[x][p]].stamp = -static_cast<std::int64_t>(p) - 1;
    }
    for (NodeIndex x = 0; x < nodes; ++x) {
      for (EdgeIndex e : layout_.incoming[x]) {
        const GraphEdge& edge = *layout_.edges[e];
        records_[e].source = edge.source;
        records_[e].type = edge.type;
        Handle record = make(e, records_[e].stamp);
        records_in_[x] = pool_.join(records_in_[x], record);
        slots_in_[x] = pool_.join(slots_in_[x], make(e));
        ++out_count_[edge.source];
        out_xor_[edge.source] ^= record;
      }
      own(x);
    }
    free_slots_ = sequence_of(layout_.free_edges);
    slot_count_ = static_cast<EdgeIndex>(layout_.edges.size());
  }

  const GraphNodeType* node(NodeIndex x) const {
    return layout_.nodes[x] ? &*layout_.nodes[x] : nullptr;
  }
  NodeIndex node_slots() const { return static_cast<NodeIndex>(layout_.nodes.size()); }

  // Bypasses d as bypass() would; false, with nothing changed, unless d has one successor.
  bool bypass(NodeIndex d) {
    if (out_count_[d] != 1) return false;
    const Handle out = out_xor_[d];  // the one record left in the xor
    const NodeIndex successor = owner_[pool_.root(out)];
    if (successor == d)
      swallow(d, out);
    else
      relink(d, successor, out);
    layout_.nodes[d].reset();
    removed_.push_back(d);
    return true;
  }

  // The graph as the bypass() calls so far would have left it.
  Graph finish() {
    GraphLayout& out = layout_;
    out.edges.assign(slot_count_, std::nullopt);
    std::vector<std::tuple<NodeIndex, std::int64_t, EdgeIndex>> by_source;
    for (NodeIndex x = 0; x < node_slots(); ++x) {
      out.incoming[x] = values(slots_in_[x]);
      std::size_t k = 0;
      pool_.for_each(records_in_[x], [&](Handle h) {
        const Record& r = records_[pool_.value(h)];
        const EdgeIndex slot = out.incoming[x][k++];
        out.edges[slot] = GraphEdge{r.source, x, r.type};
        by_source.emplace_back(r.source, -pool_.stamp_of(h), slot);
      });
      out.outgoing[x].clear();
    }
    std::sort(by_source.begin(), by_source.end());  // newest first within each source
    for (const auto& [source, stamp, slot] : by_source) out.outgoing[source].push_back(slot);
    out.free_edges = values(free_slots_);
    out.free_nodes.insert(out.free_nodes.begin(), removed_.rbegin(), removed_.rend());
    return Graph::from_layout(out);
  }

 private:
  struct Record {
    NodeIndex source = 0;
    EdgeType type = EdgeType::normal();
    std::int64_t stamp = 0;  // initial stamp only; later ones live in the pool
  };

  Handle make(std::uint32_t value, std::int64_t stamp = 0) {
    owner_.push_back(0);
    return pool_.make(value, stamp);
  }
  // Records that x's record sequence belongs to x (kept at its root).
  void own(NodeIndex x) {
    if (records_in_[x] != kEmpty) owner_[records_in_[x]] = x;
  }
  Handle sequence_of(const std::vector<EdgeIndex>& slots) {
    Handle s = kEmpty;
    for (EdgeIndex slot : slots) s = pool_.join(s, make(slot));
    return s;
  }
  std::vector<EdgeIndex> values(Handle s) {
    std::vector<EdgeIndex> out;
    pool_.for_each(s, [&](Handle h) { out.push_back(pool_.value(h)); });
    return out;
  }
  // The top `count` free slots, fresh ones appended when the free list runs short.
  Handle take_free(std::uint32_t count) {
    auto [taken, rest] = pool_.split(free_slots_, count);
    free_slots_ = rest;
    while (pool_.size(taken) < count) taken = pool_.join(taken, make(slot_count_++));
    return taken;
  }

  // The general step: d's records move, reversed and freshly stamped, to the front of the
  // successor's in-list; the slots they take come off the free list, and d's own slots and o's
  // go back onto it.
  void relink(NodeIndex d, NodeIndex successor, Handle out) {
    const std::uint32_t rank = pool_.rank(out);
    auto [records_before, records_rest] = pool_.split(records_in_[successor], rank);
    auto [out_record, records_after] = pool_.split(records_rest, 1);
    auto [slots_before, slots_rest] = pool_.split(slots_in_[successor], rank);
    auto [out_slot, slots_after] = pool_.split(slots_rest, 1);
    const std::uint32_t m = pool_.size(records_in_[d]);
    Handle taken = take_free(m);
    Handle moved = pool_.reverse(pool_.stamp(records_in_[d], next_stamp_));
    next_stamp_ += m;
    records_in_[successor] = pool_.join(moved, pool_.join(records_before, records_after));
    slots_in_[successor] = pool_.join(pool_.reverse(taken), pool_.join(slots_before, slots_after));
    free_slots_ = pool_.join(pool_.reverse(slots_in_[d]), pool_.join(out_slot, free_slots_));
    records_in_[d] = slots_in_[d] = kEmpty;
    own(successor);
  }

  // A node whose only successor is itself: each in edge is re-linked onto it and then removed
  // with it, so all its edges go for good. Done step by step on its materialised lists; the
  // work is paid once per edge destroyed.
  void swallow(NodeIndex d, Handle out) {
    std::vector<Handle> records;
    pool_.for_each(records_in_[d], [&](Handle h) { records.push_back(h); });
    const std::vector<EdgeIndex> slots = values(slots_in_[d]);
    const auto m = static_cast<std::uint32_t>(records.size());
    const std::vector<EdgeIndex> taken = values(take_free(m));
    const std::size_t self = std::find(records.begin(), records.end(), out) - records.begin();
    // Freed in removal order: d's out-list (the copy of o, then o), then its in-list, head
    // first: the copies newest first, then the original edges.
    std::vector<EdgeIndex> freed{taken[self], slots[self]};
    for (std::size_t k = m; k-- > 0;)
      if (k != self) freed.push_back(taken[k]);
    for (std::size_t k = 0; k < m; ++k)
      if (k != self) freed.push_back(slots[k]);
    std::reverse(freed.begin(), freed.end());
    free_slots_ = pool_.join(sequence_of(freed), free_slots_);
    for (Handle h : records) {
      const NodeIndex source = records_[pool_.value(h)].source;
      --out_count_[source];
      out_xor_[source] ^= h;
    }
    next_stamp_ += m;
    records_in_[d] = slots_in_[d] = kEmpty;
  }

  GraphLayout layout_;  // node weights and the free node list; the rest is rebuilt at the end
  SequencePool pool_;
  std::vector<Record> records_;     // by the edge slot the record started in
  std::vector<NodeIndex> owner_;    // by handle; valid at the roots of record sequences
  std::vector<Handle> records_in_;  // by node: its in-list's records
  std::vector<Handle> slots_in_;    // by node: its in-list's slots
  std::vector<std::uint32_t> out_count_;
  std::vector<Handle> out_xor_;  // by node: the xor of the handles of its out records
  Handle free_slots_ = kEmpty;   // most recently vacated first
  EdgeIndex slot_count_ = 0;
  std::int64_t next_stamp_ = 0;
  std::vector<NodeIndex> removed_;  // in removal order
};

}  // namespace

std::expected<void, ConversionError> bypass_all_lazily(Graph& graph,
                                                       std::span<const NodePicker> phases,
                                                       NodeIndex first) {
  LazyGraph lazy(graph);
  for (std::size_t phase = 0; phase < phases.size(); ++phase) {
    for (NodeIndex i = phase == 0 ? first : 0; i < lazy.node_slots(); ++i) {
      const GraphNodeType* node = lazy.node(i);
      if (node && phases[phase](*node) && !lazy.bypass(i)) {
        graph = lazy.finish();
        return bypass(graph, i);
      }
    }
  }
  graph = lazy.finish();
  return {};
}

}  // namespace tarnwick
