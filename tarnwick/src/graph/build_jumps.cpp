#include <optional>
#include <string>

#include "error_payload.h"
#include "graph/build_kinds.h"

namespace tarnwick {
namespace {

// The jump's box, entered from ctx.local_source and leading to `target`; an error of kind K
// when there is no target (the box and its incoming edge stay, the graph is discarded anyway).
template <class K>
std::expected<void, ConversionError> build_jump(const AstNode& statement, const std::string& text,
                                                std::optional<NodeIndex> target,
                                                GraphContext& ctx) {
  NodeIndex box = ctx.graph.add_node({GraphNodeType::Kind::Node, text});
  ctx.note_source(box, statement.range);
  ctx.graph.add_edge(ctx.local_source, box, EdgeType::normal());
  if (!target) return std::unexpected(ctx.statement_error<K>(statement));
  ctx.graph.add_edge(box, *target, EdgeType::normal());
  return {};
}

}  // namespace

std::expected<void, ConversionError> build_break(const AstNode& statement, const ast::Break& jump,
                                                 GraphContext& ctx) {
  return build_jump<error::UnexpectedBreak>(statement, jump.text, ctx.break_target, ctx);
}

std::expected<void, ConversionError> build_continue(const AstNode& statement,
                                                    const ast::Continue& jump, GraphContext& ctx) {
  return build_jump<error::UnexpectedContinue>(statement, jump.text, ctx.continue_target, ctx);
}

}  // namespace tarnwick
