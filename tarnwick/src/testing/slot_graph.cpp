/*
 * Builds a graph by filling every slot in index order and emptying the unwanted ones afterwards,
 * and compares graphs slot by slot, so the same shape at other indices counts as different.
 */
#include "testing/slot_graph.h"

namespace tarnwick::testing {

Graph slot_graph(const std::vector<std::optional<GraphNodeType>>& nodes,
                 const std::vector<std::optional<GraphEdge>>& edges) {
  Graph graph;
  for (const auto& node : nodes) graph.add_node(node.value_or(GraphNodeType::dummy()));
  // Vacant edge slots are made by edges on a scratch node that is removed afterwards.
  const NodeIndex scratch = graph.add_node(GraphNodeType::dummy());
  for (const auto& edge : edges) {
    if (edge)
      graph.add_edge(edge->source, edge->target, edge->type);
    else
      graph.add_edge(scratch, scratch, EdgeType::normal());
  }
  // Removals wait until all adds are done, so the layout does not depend on whether the graph
  // reuses vacated slots.
  graph.remove_node(scratch);
  for (NodeIndex i = 0; i < nodes.size(); ++i)
    if (!nodes[i]) graph.remove_node(i);
  return graph;
}

bool same_slots(const Graph& a, const Graph& b) {
  auto same_edge = [](const GraphEdge* x, const GraphEdge* y) {
    // With a null on either side, the pointers are equal only if both slots are vacant.
    if (!x || !y) return x == y;
    return x->source == y->source && x->target == y->target && x->type == y->type;
  };
  if (a.node_slots() != b.node_slots() || a.edge_slots() != b.edge_slots()) return false;
  for (NodeIndex i = 0; i < a.node_slots(); ++i)
    if (a.node(i) != b.node(i)) return false;
  for (EdgeIndex i = 0; i < a.edge_slots(); ++i)
    if (!same_edge(a.edge(i), b.edge(i))) return false;
  return true;
}

}  // namespace tarnwick::testing
