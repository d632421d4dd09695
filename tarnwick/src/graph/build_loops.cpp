#include "graph/build.h"
#include "graph/build_kinds.h"

namespace tarnwick {

using Built = std::expected<void, ConversionError>;

Built build_body(const AstNode& body, NodeIndex entry, NodeIndex exit,
                 std::optional<NodeIndex> continue_target, GraphContext& ctx) {
  GraphContext::Saved saved = ctx.save();
  ctx.break_target = ctx.local_sink;
  ctx.continue_target = continue_target;
  if (auto built = build_between(body, entry, exit, ctx); !built) return built;
  ctx.restore(saved);
  return {};
}

Built build_while(const ast::While& loop, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex choice = graph.add_node(GraphNodeType::choice(loop.condition));
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(ctx.local_source, choice, EdgeType::normal());
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  graph.add_edge(exit, choice, EdgeType::normal());
  return build_body(*loop.body, entry, exit, choice, ctx);
}

Built build_do_while(const ast::DoWhile& loop, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  NodeIndex choice = graph.add_node(GraphNodeType::choice(loop.condition));
  graph.add_edge(ctx.local_source, entry, EdgeType::normal());
  graph.add_edge(exit, choice, EdgeType::normal());
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  return build_body(*loop.body, entry, exit, choice, ctx);
}

// A missing initializer or update is an empty box, which the clean-up takes out again.
Built build_for(const ast::For& loop, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  NodeIndex choice = graph.add_node(GraphNodeType::choice(loop.condition()));
  NodeIndex initializer = graph.add_node(GraphNodeType::node(loop.initializer()));
  NodeIndex update = graph.add_node(GraphNodeType::node(loop.update()));
  graph.add_edge(ctx.local_source, initializer, EdgeType::normal());
  graph.add_edge(initializer, choice, EdgeType::normal());
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  graph.add_edge(exit, update, EdgeType::normal());
  graph.add_edge(update, choice, EdgeType::normal());
  return build_body(*loop.body, entry, exit, update, ctx);
}

}  // namespace tarnwick
