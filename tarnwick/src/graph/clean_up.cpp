#include "graph/clean_up.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <vector>

#include "graph/bypass.h"
#include "graph/lazy_bypass.h"

namespace tarnwick {
namespace {

// Removes unreached junctions lowest index first, starting from `unreached`, every junction
// without an incoming edge in ascending order. The heap holds every junction whose last incoming
// edge is gone; since no edge is added here, a junction enters it only once it becomes
// unreached, and the heap's minimum is the lowest-indexed unreached junction.
void remove_unreached_junctions(Graph& graph, std::vector<NodeIndex> unreached) {
  std::priority_queue<NodeIndex, std::vector<NodeIndex>, std::greater<>> heap(std::greater<>{},
                                                                              std::move(unreached));
  std::vector<NodeIndex> successors;
  while (!heap.empty()) {
    NodeIndex junction = heap.top();
    heap.pop();
    if (!graph.node(junction)) continue;  // queued twice through parallel edges
    successors.clear();
    graph.for_each_outgoing(junction,
                            [&](EdgeIndex, const GraphEdge& e) { successors.push_back(e.target); });
    graph.remove_node(junction);
    for (NodeIndex next : successors) {
      const std::optional<NodeView> node = graph.node(next);
      if (node && is_junction(*node) && !graph.has_incoming(next)) heap.push(next);
    }
  }
}

// Bypasses every node that each phase picks, phase after phase, in ascending index order:
// picked[p] lists, in ascending order, the nodes phases[p] picked before the clean-up began,
// some of them removed since. A bypass adds edges only between nodes that stay and removes only
// the node itself, so the lowest-indexed node left to pick is always the next one up. One
// bypass costs its node's in-degree, and a chain of junctions can pass the same edges down
// through every one of them (nested do-while loops), which is quadratic; so once `eager_edges`
// edges have been re-linked one by one, the rest is done in bulk, failure included.
std::expected<void, ConversionError> bypass_all(Graph& graph, std::span<const NodePicker> phases,
                                                std::span<const std::vector<NodeIndex>> picked,
                                                std::uint64_t eager_edges) {
  std::uint64_t relinked = 0;
  for (std::size_t phase = 0; phase < phases.size(); ++phase) {
    for (NodeIndex i : picked[phase]) {
      if (!graph.node(i)) continue;
      if (relinked >= eager_edges) return bypass_all_lazily(graph, phases.subspan(phase), i);
      if (auto done = bypass(graph, i, &relinked); !done) return done;
    }
  }
  return {};
}

}  // namespace

std::expected<void, ConversionError> clean_up(Graph& graph, std::uint64_t eager_edges) {
  // One pass over the slots finds the nodes of every phase: no node is added here and none
  // changes its kind or text, so each phase works on the ones of this pass still present, and
  // the slots are not read again in full (they are many times the lists).
  std::vector<NodeIndex> unreached;
  std::vector<NodeIndex> picked[2];
  graph.for_each_node([&](NodeIndex i, NodeView node) {
    if (is_junction(node)) {
      picked[0].push_back(i);
      if (!graph.has_incoming(i)) unreached.push_back(i);
    } else if (is_empty_box(node)) {
      picked[1].push_back(i);
    }
  });
  remove_unreached_junctions(graph, std::move(unreached));
  static constexpr NodePicker kPhases[] = {is_junction, is_empty_box};
  return bypass_all(graph, kPhases, picked, eager_edges);
}

std::expected<void, ConversionError> clean_up(Graph& graph) {
  // Hand-written code re-links about as many edges as the graph has (each junction's few in
  // edges once); well beyond that, edges are travelling down chains of junctions.
  return clean_up(graph, 4 * (std::uint64_t{graph.node_slots()} + graph.edge_slots()) + 1024);
}

}  // namespace tarnwick
