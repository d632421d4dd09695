/*
 * Keeps what changes as the builder moves through the tree: the entry, exit and jump targets that
 * a construct saves and puts back, and the label scopes. Labels are recorded in the bottom scope
 * but looked up from the top, so a switch's case text hides a goto label spelled the same. Origins
 * are only added to junctions already in the map.
 */
#include "graph/graph_context.h"
#include "error_payload.h"

#include "error_payload.h"

namespace tarnwick {

void note_source(std::vector<ByteRange>& sources, NodeIndex node, ByteRange range) {
  // Widening before the addition keeps the largest index from wrapping to 0. Node 5 with two
  // entries grows the vector to six.
  if (node >= sources.size()) sources.resize(std::size_t{node} + 1);
  sources[node] = range;
}

void GraphContext::restore(const Saved& saved) {
  local_source = saved.local_source;
  local_sink = saved.local_sink;
  break_target = saved.break_target;
  continue_target = saved.continue_target;
}

std::optional<NodeIndex> GraphContext::lookup_label(const std::string& label) const {
  for (auto scope = label_scopes.rbegin(); scope != label_scopes.rend(); ++scope) {
    if (auto found = scope->find(label); found != scope->end()) return found->second;
  }
  return std::nullopt;
}

std::expected<void, ConversionError> GraphContext::record_label(const std::string& label,
                                                                NodeIndex node) {
  if (label_scopes.empty()) return std::unexpected(make_error(error::NoLabelScope{}));
  // Recording a label again replaces its node.
  label_scopes.front().insert_or_assign(label, node);
  return {};
}

void GraphContext::note_definition(NodeIndex junction, DiagnosticSpan label) {
  if (!junction_origins) return;
  // Two places are enough to explain a label defined twice.
  auto found = junction_origins->find(junction);
  if (found != junction_origins->end() && found->second.definitions.size() < 2)
    found->second.definitions.push_back(label);
}

void GraphContext::note_goto(NodeIndex junction, DiagnosticSpan jump) {
  if (!junction_origins) return;
  auto found = junction_origins->find(junction);
  if (found != junction_origins->end() && !found->second.first_goto)
    found->second.first_goto = jump;
}

DiagnosticSpan GraphContext::span_of(const AstNode& statement) {
  const ByteRange& r = statement.range;
  return {r.start, r.end >= r.start ? r.end - r.start : 0};
}

}  // namespace tarnwick
