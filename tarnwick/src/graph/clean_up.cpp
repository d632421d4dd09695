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

// Removes unreached junctions lowest index first. The heap holds every junction whose last
// incoming edge is gone; since no edge is added here, a junction enters it only once it
// becomes unreached, and the heap's minimum is the lowest-indexed unreached junction.
void remove_unreached_junctions(Graph& graph) {
  std::vector<NodeIndex> seed;
  graph.for_each_node([&](NodeIndex i, const GraphNodeType& node) {
    if (is_junction(node) && !graph.has_incoming(i)) seed.push_back(i);
  });
  std::priority_queue<NodeIndex, std::vector<NodeIndex>, std::greater<>> heap(std::greater<>{},
                                                                              std::move(seed));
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
      const GraphNodeType* node = graph.node(next);
      if (node && is_junction(*node) && !graph.has_incoming(next)) heap.push(next);
    }
  }
}

// Bypasses every node that each phase picks, phase after phase, in ascending index order. A
// bypass adds edges only between nodes that stay and removes only the node itself, so the
// lowest-indexed node left to pick is always the next one up. One bypass costs its node's
// in-degree, and a chain of junctions can pass the same edges down through every one of them
// (nested do-while loops), which is quadratic; so once `eager_edges` edges have been re-linked
// one by one, the rest is done in bulk, failure included.
std::expected<void, ConversionError> bypass_all(Graph& graph, std::span<const NodePicker> phases,
                                                std::uint64_t eager_edges) {
  std::uint64_t relinked = 0;
  for (std::size_t phase = 0; phase < phases.size(); ++phase) {
    for (NodeIndex i = 0; i < graph.node_slots(); ++i) {
      const GraphNodeType* node = graph.node(i);
      if (!node || !phases[phase](*node)) continue;
      if (relinked >= eager_edges) return bypass_all_lazily(graph, phases.subspan(phase), i);
      graph.for_each_incoming(i, [&](EdgeIndex, const GraphEdge&) { ++relinked; });
      if (auto done = bypass(graph, i); !done) return done;
    }
  }
  return {};
}

}  // namespace

std::expected<void, ConversionError> clean_up(Graph& graph, std::uint64_t eager_edges) {
  remove_unreached_junctions(graph);
  static constexpr NodePicker kPhases[] = {is_junction, is_empty_box};
  return bypass_all(graph, kPhases, eager_edges);
}

std::expected<void, ConversionError> clean_up(Graph& graph) {
  // Hand-written code re-links about as many edges as the graph has (each junction's few in
  // edges once); well beyond that, edges are travelling down chains of junctions.
  return clean_up(graph, 4 * (std::uint64_t{graph.node_slots()} + graph.edge_slots()) + 1024);
}

}  // namespace tarnwick
