/*
 * Builds loops by wiring a decision, the junctions around the body and the way back first, and
 * then handing the body to build_body, which sets the jump targets while the body is built. While
 * and range-for share build_test_first, do-while enters the body ahead of its decision, and for
 * adds boxes for initializer and update.
 */
#include "graph/build.h"
#include "graph/build_kinds.h"

#include <string>

namespace tarnwick {

using Built = std::expected<void, ConversionError>;

Built build_body(const AstNode& body, NodeIndex entry, NodeIndex exit,
                 std::optional<NodeIndex> continue_target, GraphContext& ctx) {
  GraphContext::Saved saved = ctx.save();
  // Read before build_between changes ctx.local_sink to the body's own exit. Taken later, break
  // would lead to the end of the body and so into the next round of a loop.
  ctx.break_target = ctx.local_sink;
  ctx.continue_target = continue_target;
  if (auto built = build_between(body, entry, exit, ctx); !built) return built;
  // Brings back the targets of an enclosing loop or switch, so that a break or continue after this
  // statement leads there again.
  ctx.restore(saved);
  return {};
}

namespace {

// A loop that tests before each round: `condition`'s decision, showing `shown`, then the body.
Built build_test_first(const std::string& condition, ByteRange shown, const AstNode& body,
                       GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex choice = graph.add_node({GraphNodeType::Kind::Choice, condition});
  ctx.note_source(choice, shown);
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(ctx.local_source, choice, EdgeType::normal());
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  // The way back: whatever reaches the end of the body is tested again. In a function body holding
  // just a while loop, decision 4 leads to entry 5, and exit 6 leads back to 4.
  graph.add_edge(exit, choice, EdgeType::normal());
  return build_body(body, entry, exit, choice, ctx);
}

}  // namespace

Built build_while(const ast::While& loop, GraphContext& ctx) {
  return build_test_first(loop.condition, condition_range(loop), *loop.body, ctx);
}

// The head's decision reads "is there a next element?".
Built build_range_for(const AstNode& statement, const ast::RangeFor& loop, GraphContext& ctx) {
  // The head is taken to stand at the very start of the statement: a start of 10 and a head of 20
  // bytes give the range 10 to 30.
  const ByteRange head{statement.range.start, statement.range.start + loop.head.size()};
  return build_test_first(loop.head, head, *loop.body, ctx);
}

Built build_do_while(const ast::DoWhile& loop, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  NodeIndex choice = graph.add_node({GraphNodeType::Kind::Choice, loop.condition});
  ctx.note_source(choice, condition_range(loop));
  graph.add_edge(ctx.local_source, entry, EdgeType::normal());
  graph.add_edge(exit, choice, EdgeType::normal());
  // The entry is reached from ctx.local_source as well as from here, which is why the first round
  // runs without a test.
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  return build_body(*loop.body, entry, exit, choice, ctx);
}

// A missing initializer or update is an empty box, which the clean-up takes out again.
Built build_for(const ast::For& loop, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  NodeIndex choice = graph.add_node({GraphNodeType::Kind::Choice, loop.condition()});
  NodeIndex initializer = graph.add_node({GraphNodeType::Kind::Node, loop.initializer()});
  NodeIndex update = graph.add_node({GraphNodeType::Kind::Node, loop.update()});
  ctx.note_source(choice, loop.places().condition);
  ctx.note_source(initializer, loop.places().initializer);
  ctx.note_source(update, loop.places().update);
  graph.add_edge(ctx.local_source, initializer, EdgeType::normal());
  graph.add_edge(initializer, choice, EdgeType::normal());
  graph.add_edge(choice, entry, EdgeType::branch(true));
  graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
  graph.add_edge(exit, update, EdgeType::normal());
  graph.add_edge(update, choice, EdgeType::normal());
  // Continue goes to the update box, not to the decision, so the update still runs before the next
  // test.
  return build_body(*loop.body, entry, exit, update, ctx);
}

}  // namespace tarnwick
