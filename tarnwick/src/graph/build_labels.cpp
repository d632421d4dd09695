/*
 * Connects labels and gotos through shared junctions, so either may come first: the one met first
 * creates and records the junction, and the other finds it by lookup. attach_labels leads the
 * junction into the statement, while build_goto leads the current position into the junction.
 */
#include <string>

#include "graph/build_kinds.h"

namespace tarnwick {
namespace {

// The junction of a label: the one a scope already holds, or a new one recorded in the
// function scope (a goto may come before its label).
std::expected<NodeIndex, ConversionError> label_junction(const std::string& label,
                                                         GraphContext& ctx) {
  // Inside a switch body this also finds the case values, since build_switch pushes a scope with
  // their junctions. A statement labelled "1" is thus joined to the node its comparison leads to.
  if (auto found = ctx.lookup_label(label)) return *found;
  NodeIndex junction = ctx.graph.add_node(GraphNodeType::dummy());
  if (ctx.junction_origins) ctx.junction_origins->emplace(junction, JunctionOrigin(false, label));
  if (auto recorded = ctx.record_label(label, junction); !recorded) {
    return std::unexpected(std::move(recorded.error()));
  }
  return junction;
}

}  // namespace

std::expected<void, ConversionError> attach_labels(const AstNode& statement, GraphContext& ctx) {
  if (!statement.labels) return {};
  for (const Label& label : *statement.labels) {
    auto junction = label_junction(label.text, ctx);
    if (!junction) return std::unexpected(std::move(junction.error()));
    // The edge joins ctx.local_source instead of replacing it, so jumps and flow from the
    // statement before meet there.
    ctx.graph.add_edge(*junction, ctx.local_source, EdgeType::normal());
    ctx.note_definition(*junction, {label.offset, label.text.size()});
  }
  return {};
}

std::expected<void, ConversionError> build_goto(const AstNode& statement, const ast::Goto& jump,
                                                GraphContext& ctx) {
  auto junction = label_junction(jump.label, ctx);
  if (!junction) return std::unexpected(std::move(junction.error()));
  ctx.graph.add_edge(ctx.local_source, *junction, EdgeType::normal());
  ctx.note_goto(*junction, GraphContext::span_of(statement));
  return {};
}

}  // namespace tarnwick
