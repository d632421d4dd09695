#include <string>
#include <vector>

#include "graph/build_kinds.h"

namespace tarnwick {

namespace {
constexpr const char* kDefault = "default";
}  // namespace

NodeIndex build_switch_chain(Graph& graph, const std::string& condition,
                             std::span<const Label* const> values, const LabelScope& scope,
                             bool has_default, NodeIndex successor,
                             std::vector<ByteRange>* node_sources) {
  NodeIndex otherwise = has_default ? scope.at(kDefault) : successor;
  if (values.empty()) {
    NodeIndex junction = graph.add_node(GraphNodeType::dummy());
    graph.add_edge(junction, otherwise, EdgeType::normal());
    return junction;
  }
  // A loop rather than recursion, so that any number of cases is safe: the comparisons and their
  // true edges in case order, then the false edges from the last comparison back to the first.
  std::vector<NodeIndex> comparisons;
  comparisons.reserve(values.size());
  for (const Label* value : values) {
    NodeIndex comparison =
        graph.add_node({GraphNodeType::Kind::Choice, condition + " == " + value->text});
    if (node_sources)
      note_source(*node_sources, comparison, {value->offset, value->offset + value->text.size()});
    graph.add_edge(comparison, scope.at(value->text), EdgeType::branch(true));
    comparisons.push_back(comparison);
  }
  graph.add_edge(comparisons.back(), otherwise, EdgeType::branch(false));
  for (std::size_t i = comparisons.size() - 1; i-- > 0;) {
    graph.add_edge(comparisons[i], comparisons[i + 1], EdgeType::branch(false));
  }
  return comparisons.front();
}

// The body is entered only through the case nodes, which its statements carry as labels; its
// entry junction gets no edge and goes in the clean-up.
std::expected<void, ConversionError> build_switch(const ast::Switch& choice, GraphContext& ctx) {
  Graph& graph = ctx.graph;
  LabelScope scope;
  std::vector<const Label*> values;
  bool has_default = false;
  for (const Label& value : choice.cases) {
    NodeIndex junction = graph.add_node(GraphNodeType::dummy());
    scope.insert_or_assign(value.text, junction);  // a repeat wins
    if (ctx.junction_origins) {
      JunctionOrigin origin(true, value.text);
      origin.written = DiagnosticSpan{value.offset, value.text.size()};
      ctx.junction_origins->emplace(junction, std::move(origin));
    }
    if (value.text == kDefault) {
      has_default = true;
    } else {
      values.push_back(&value);
    }
  }
  NodeIndex head = build_switch_chain(graph, choice.condition, values, scope, has_default,
                                      ctx.local_sink, ctx.node_sources);
  graph.add_edge(ctx.local_source, head, EdgeType::normal());
  NodeIndex entry = graph.add_node(GraphNodeType::dummy());
  NodeIndex exit = graph.add_node(GraphNodeType::dummy());
  ctx.label_scopes.push_back(std::move(scope));
  graph.add_edge(exit, ctx.local_sink, EdgeType::normal());
  if (auto built = build_body(*choice.body, entry, exit, ctx.continue_target, ctx); !built) {
    return built;
  }
  ctx.label_scopes.pop_back();
  return {};
}

}  // namespace tarnwick
