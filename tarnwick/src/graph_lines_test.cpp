/*
 * Runs the DOT writer with its flag on and off, and the TikZ writer, over graphs holding a
 * junction, and expects each to fail with an equal graph in the error.
 */
#include "graph_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "dot_writer.h"
#include "error_payload.h"
#include "testing/slot_graph.h"
#include "tikz_writer.h"

namespace tarnwick {
namespace {

using testing::slot_graph;
using N = GraphNodeType;

// Both writers refuse a junction wherever it sits, and hand back the whole graph.
TEST(Writers, DummyNodeFailsWithACopyOfTheGraph) {
  const std::function<std::expected<std::string, ConversionError>(const Graph&)> writers[] = {
      [](const Graph& g) { return write_dot(g, true); },
      [](const Graph& g) { return write_dot(g, false); },
      [](const Graph& g) { return write_tikz(g); },
  };
  // The first graph has its junction in slot 0, before any line is written. The second has it in
  // the last slot, after other nodes, and leaves node slot 2 and edge slot 0 empty, so the copy
  // must keep the gaps too.
  const Graph graphs[] = {
      slot_graph({N::dummy(), N::begin(), N::end()}, {GraphEdge{1, 2, EdgeType::normal()}}),
      slot_graph({N::begin(), N::end(), {}, N::node("x;"), N::dummy()},
                 {{},
                  GraphEdge{0, 3, EdgeType::normal()},
                  GraphEdge{3, 4, EdgeType::normal()},
                  GraphEdge{4, 1, EdgeType::branch(true)}}),
  };
  for (const auto& write : writers) {
    for (const Graph& graph : graphs) {
      auto result = write(graph);
      ASSERT_FALSE(result.has_value());
      const auto* dummy = payload_if<error::UnexpectedDummyGraphNode>(result.error());
      // Stops before the dereference below if the error is of another kind.
      ASSERT_NE(dummy, nullptr);
      ASSERT_NE(dummy->graph, nullptr);
      EXPECT_TRUE(testing::same_slots(*dummy->graph, graph));
    }
  }
}

}  // namespace
}  // namespace tarnwick
