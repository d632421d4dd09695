/*
 * Compares the size computed in advance from a statement tree with the graph that build_graph
 * really makes of the same tree. Each body is wrapped in a main function, parsed and measured
 * before it is built. The computed size may never be too small, and must match exactly where the
 * row says so.
 */
#include "graph/graph_size.h"

#include <gtest/gtest.h>

#include "graph/build.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// The estimate is what the builder really adds: exact without repeated goto labels, never less.
TEST(BuilderGraphSize, CountsWhatTheBuilderAdds) {
  struct Case {
    std::string_view body;
    // False where a label is met more than once, as each meeting is counted but only the first
    // adds a junction: the row with labels a and b and three gotos counts five junctions for three
    // labels.
    bool exact;
  };
  const Case cases[] = {
      {"", true},
      {"return 0;", true},
      {"if (a > b) x = a; else x = b; return x;", true},
      {"if (a) { } while (b) { if (c) break; } do x--; while (x); for (;;) continue;", true},
      {"for (int i = 0; i < n; i++) { { s += i; } }", true},
      {"switch (x) { case 1: a(); break; default: b(); case 2: c(); }", true},
      {"switch (x) { default: d(); }", true},
      {"switch (x) { case 1: again: f(); goto again; }", false},
      {"switch (x) { case 1: case 1: f(); }", true},
      {"again: x++; if (x < 3) goto again; goto later; later: ;", false},
      {"a: b: x = 1; goto a; goto b; goto c;", false},
      // Kinds charted on request only.
      {"for (auto x : v) { if (x) break; continue; }", true},
      {"try { f(); } catch (int) { g(); } catch (...) { throw; }", true},
      {"try { } catch (...) { } again: try { f(); } catch (E e) { goto again; }", false},
      {"\n#ifdef A\n  a();\n#elif B\n  b();\n#else\n  c();\n#endif\n", true},
  };
  for (const Case& c : cases) {
    const std::string source = "int main() { " + std::string(c.body) + " }";
    auto parsed = parse_function(source, std::nullopt, Coverage::All);
    ASSERT_TRUE(parsed.has_value()) << source;
    const GraphSize size = builder_graph_size(*parsed->body);
    auto graph = build_graph(*parsed->body, source, "");
    ASSERT_TRUE(graph.has_value()) << source;
    // Slots are compared, not occupied nodes, because the size serves to allocate the slot arrays.
    EXPECT_GE(size.nodes, graph->node_slots()) << source;
    EXPECT_GE(size.edges, graph->edge_slots()) << source;
    if (c.exact) {
      EXPECT_EQ(size.nodes, graph->node_slots()) << source;
      EXPECT_EQ(size.edges, graph->edge_slots()) << source;
    }
  }
}

}  // namespace
}  // namespace tarnwick
