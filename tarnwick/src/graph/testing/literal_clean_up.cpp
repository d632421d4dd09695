/*
 * Removes the junctions nothing leads to, then bypasses the remaining junctions and after them the
 * empty boxes. The first bypass that fails ends the work and leaves the earlier steps in place.
 */
#include "graph/testing/literal_clean_up.h"

#include <optional>

#include "graph/bypass.h"

namespace tarnwick::testing {
namespace {

// The lowest occupied slot whose node satisfies pick(index, node).
template <class Pick>
std::optional<NodeIndex> first_node(const Graph& graph, Pick pick) {
  for (NodeIndex i = 0; i < graph.node_slots(); ++i) {
    if (const auto node = graph.node(i); node && pick(i, *node)) return i;
  }
  return std::nullopt;
}

std::expected<void, ConversionError> bypass_each(Graph& graph, bool (*wanted)(const NodeView&)) {
  auto pick = [wanted](NodeIndex, const NodeView& node) { return wanted(node); };
  while (auto node = first_node(graph, pick)) {
    // A node whose bypass failed would be picked again on the next search, so the loop must return
    // here.
    if (auto done = bypass(graph, *node); !done) return done;
  }
  return {};
}

}  // namespace

std::expected<void, ConversionError> literal_clean_up(Graph& graph) {
  // Removing one junction can leave another unreached, even in a lower slot: if 5 led only to 2,
  // then 2 is found next.
  auto unreached = [&graph](NodeIndex i, const NodeView& node) {
    return is_junction(node) && !graph.has_incoming(i);
  };
  while (auto junction = first_node(graph, unreached)) graph.remove_node(*junction);
  if (auto done = bypass_each(graph, is_junction); !done) return done;
  return bypass_each(graph, is_empty_box);
}

}  // namespace tarnwick::testing
