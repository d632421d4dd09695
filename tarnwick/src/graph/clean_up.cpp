#include "graph/clean_up.h"

#include <functional>
#include <queue>
#include <vector>

#include "graph/bypass.h"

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

// Bypasses every node that `wanted` picks, in ascending index order. A bypass adds edges only
// between nodes that stay and removes only the node itself, so the lowest-indexed node left
// to pick is always the next one up.
std::expected<void, ConversionError> bypass_all(Graph& graph,
                                                bool (*wanted)(const GraphNodeType&)) {
  for (NodeIndex i = 0; i < graph.node_slots(); ++i) {
    const GraphNodeType* node = graph.node(i);
    if (!node || !wanted(*node)) continue;
    if (auto done = bypass(graph, i); !done) return done;
  }
  return {};
}

}  // namespace

std::expected<void, ConversionError> clean_up(Graph& graph) {
  remove_unreached_junctions(graph);
  if (auto done = bypass_all(graph, is_junction); !done) return done;
  return bypass_all(graph, is_empty_box);
}

}  // namespace tarnwick
