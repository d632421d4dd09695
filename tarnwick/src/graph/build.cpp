/*
 * Turns a statement tree into a flow graph by recursive descent. build_graph sets up a context
 * with Begin and End, build links the statement's labels and picks a builder by kind, and that
 * builder wires its nodes to ctx.local_source and, where flow goes on, to ctx.local_sink. Nested
 * statements go through build_between, which swaps that pair for the child and puts it back when
 * the child succeeds. The first error ends the build and is handed up through the callers.
 */
#include "graph/build.h"
#include "error_payload.h"

#include <algorithm>
#include <string>
#include <variant>

#include "deep_stack.h"
#include "error_payload.h"
#include "graph/build_kinds.h"
#include "graph/graph_size.h"

namespace tarnwick {
namespace {

using Built = std::expected<void, ConversionError>;

// A box with `text`, showing `statement`, entered from ctx.local_source and leading to `exit`.
Built build_box(const AstNode& statement, const std::string& text, NodeIndex exit,
                GraphContext& ctx) {
  NodeIndex box = ctx.graph.add_node({GraphNodeType::Kind::Node, text});
  ctx.note_source(box, statement.range);
  ctx.graph.add_edge(ctx.local_source, box, EdgeType::normal());
  // For a return, exit is ctx.global_end, so nothing flows from the box to ctx.local_sink and the
  // statement after it needs another way in.
  ctx.graph.add_edge(box, exit, EdgeType::normal());
  return {};
}

// Each child gets a slot between two junctions; neighbouring slots share the junction between
// them, which is added after all nodes of the child before it.
Built build_compound(const ast::Compound& block, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex first = graph.add_node(GraphNodeType::dummy());
  NodeIndex last = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(ctx.local_source, first, EdgeType::normal());
  // With no child to connect them, the two junctions must be joined here, or flow would stop at
  // first.
  if (block.children.empty()) graph.add_edge(first, last, EdgeType::normal());
  for (std::size_t i = 0; i < block.children.size(); ++i) {
    if (auto built = build_between(*block.children[i], first, last, ctx); !built) return built;
    // The next junction is made only once child i is complete. For two simple children in a
    // function body, junctions 2 and 3 enclose box 4, then junctions 3 and 5 enclose box 6.
    if (i + 1 < block.children.size()) {
      first = last;
      last = graph.add_node(GraphNodeType::dummy());
    }
  }
  // By now last is the sink of the final child. The edge is added even after a return, where
  // nothing enters last.
  graph.add_edge(last, ctx.local_sink, EdgeType::normal());
  return {};
}

// Without an else branch the false exit goes straight to the successor, not through the join.
Built build_if(const ast::If& branch, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  NodeIndex choice = graph.add_node({GraphNodeType::Kind::Choice, branch.condition});
  ctx.note_source(choice, condition_range(branch));
  NodeIndex consequence = graph.add_node(GraphNodeType::dummy());
  NodeIndex join = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(ctx.local_source, choice, EdgeType::normal());
  graph.add_edge(choice, consequence, EdgeType::branch(true));
  graph.add_edge(join, ctx.local_sink, EdgeType::normal());
  if (auto built = build_between(*branch.consequence, consequence, join, ctx); !built) return built;
  if (!branch.alternative) {
    graph.add_edge(choice, ctx.local_sink, EdgeType::branch(false));
    return {};
  }
  // Made after the whole consequence, so its number follows the nodes in there: with one box in
  // each arm, box 7 belongs to the consequence, junction 8 and box 9 to the alternative. Both arms
  // end in join.
  NodeIndex alternative = graph.add_node(GraphNodeType::dummy());
  graph.add_edge(choice, alternative, EdgeType::branch(false));
  return build_between(*branch.alternative, alternative, join, ctx);
}

// Merges the lambdas of build() into one visitor. The using line puts their call operators into
// one overload set, and std::visit does not compile if a kind is left without a match.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace

Built build(const AstNode& statement, GraphContext& ctx) {
  // Done before the dispatch, so a statement of any kind can carry labels without its builder
  // handling them.
  if (auto attached = attach_labels(statement, ctx); !attached) return attached;
  return std::visit(
      Overloaded{
          [&](const ast::Dummy&) -> Built {
            // The lambda spells out Built because a deduced type would be std::unexpected, and
            // std::visit needs the same return type from every lambda.
            return std::unexpected(ctx.statement_error<error::UnexpectedDummyAstNode>(statement));
          },
          [&](const ast::Compound& k) { return build_compound(k, ctx); },
          [&](const ast::Simple& k) { return build_box(statement, k.text, ctx.local_sink, ctx); },
          [&](const ast::Return& k) { return build_box(statement, k.text, ctx.global_end, ctx); },
          [&](const ast::If& k) { return build_if(k, ctx); },
          [&](const ast::While& k) { return build_while(k, ctx); },
          [&](const ast::DoWhile& k) { return build_do_while(k, ctx); },
          [&](const ast::For& k) { return build_for(k, ctx); },
          [&](const ast::Switch& k) { return build_switch(k, ctx); },
          [&](const ast::Break& k) { return build_break(statement, k, ctx); },
          [&](const ast::Continue& k) { return build_continue(statement, k, ctx); },
          [&](const ast::Goto& k) { return build_goto(statement, k, ctx); },
          [&](const ast::RangeFor& k) { return build_range_for(statement, k, ctx); },
          [&](const ast::Try& k) { return build_try(k, ctx); },
      },
      statement.kind);
}

Built build_between(const AstNode& child, NodeIndex source, NodeIndex sink, GraphContext& ctx) {
  NodeIndex outer_source = ctx.local_source;
  NodeIndex outer_sink = ctx.local_sink;
  ctx.local_source = source;
  ctx.local_sink = sink;
  // A failure returns without restoring the position. Callers pass the error on at once and build
  // nothing more with this context.
  if (auto built = with_stack_room([&] { return build(child, ctx); }); !built) return built;
  ctx.local_source = outer_source;
  ctx.local_sink = outer_sink;
  return {};
}

std::expected<Graph, ConversionError> build_graph(const AstNode& root, std::string_view source,
                                                  std::string_view source_name,
                                                  JunctionOrigins* origins,
                                                  std::vector<ByteRange>* node_sources) {
  GraphContext ctx;
  ctx.node_sources = node_sources;
  // The clean-up re-links edges before it removes the old ones, mostly into vacated slots;
  // an eighth more leaves room for the rest.
  const GraphSize size = builder_graph_size(root);
  constexpr std::uint64_t kMaxSlots = Graph::kNone;
  // For 800 edges this asks for 800 + 100 + 64 = 964 slots. The counts are 64 bits wide, so they
  // are capped before the casts, which would drop high bits.
  ctx.graph.reserve(
      static_cast<std::uint32_t>(std::min(size.nodes, kMaxSlots)),
      static_cast<std::uint32_t>(std::min(size.edges + size.edges / 8 + 64, kMaxSlots)));
  // Begin and End must be the first nodes added, in this order, to get the numbers 0 and 1 that
  // callers are promised.
  ctx.global_begin = ctx.local_source = ctx.graph.add_node(GraphNodeType::begin());
  ctx.global_end = ctx.local_sink = ctx.graph.add_node(GraphNodeType::end());
  ctx.label_scopes.emplace_back();  // the function scope
  ctx.source_text = source;
  ctx.source_name = source_name;
  ctx.junction_origins = origins;
  // The scope, source text and origins have to be in place by now, as the builders use them
  // through ctx while they run.
  if (auto built = build(root, ctx); !built) return std::unexpected(std::move(built.error()));
  return std::move(ctx.graph);
}

}  // namespace tarnwick
