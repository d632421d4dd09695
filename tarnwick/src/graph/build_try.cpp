/*
 * Builds the try block and then a chain of handler decisions. The loop carries the chain in two
 * variables, the node that the next link leaves and the type of its edge.
 */
#include "graph/build.h"
#include "graph/build_kinds.h"

namespace tarnwick {

std::expected<void, ConversionError> build_try(const ast::Try& attempt, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(ctx.local_source, entry, EdgeType::normal());
  if (auto built = build_between(*attempt.body, entry, exit, ctx); !built) return built;
  // The handlers are asked in their order; the way out of the try block leads to the first.
  NodeIndex previous = exit;
  EdgeType onward = EdgeType::normal();
  for (const ast::Handler& handler : attempt.handlers) {
    NodeIndex choice = graph.add_node({GraphNodeType::Kind::Choice, handler.clause});
    ctx.note_source(choice, {handler.clause_at, handler.clause_at + handler.clause.size()});
    NodeIndex handler_entry = graph.add_node(GraphNodeType::dummy());
    graph.add_edge(previous, choice, onward);
    graph.add_edge(choice, handler_entry, EdgeType::branch(true));
    // Handlers share the sink of the whole statement, so a finished handler skips the decisions
    // after it.
    if (auto built = build_between(*handler.body, handler_entry, ctx.local_sink, ctx); !built)
      return built;
    previous = choice;
    onward = EdgeType::branch(false);
  }
  // Without handlers this is a normal edge from exit. With handlers A and B the links are exit to
  // A, A to B on false, and here B to the sink on false.
  graph.add_edge(previous, ctx.local_sink, onward);
  return {};
}

}  // namespace tarnwick
