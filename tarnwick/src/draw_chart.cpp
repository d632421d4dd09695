/*
 * Turns a statement tree into chart text: a failed UTF-8 check returns first, then from_ast builds
 * the graph and one writer renders it. Given a request, from_ast also fills a table of byte ranges
 * by slot, from which the node list is made before the writer runs.
 */
#include "draw_chart.h"

#include "dot_writer.h"
#include "error_payload.h"
#include "graph/from_ast.h"
#include "mermaid_writer.h"
#include "tikz_writer.h"

namespace tarnwick {
namespace {

// Every node of the cleaned-up graph with what it shows: the terminals the function's frame,
// the others what the builder noted for their slot.
std::vector<ChartNode> chart_nodes(const Graph& graph, const std::vector<ByteRange>& by_slot,
                                   const NodeSourcesRequest& request) {
  std::vector<ChartNode> nodes;
  nodes.reserve(graph.node_count());
  graph.for_each_node([&](NodeIndex i, NodeView node) {
    SourceRange range;
    if (node.kind == GraphNodeType::Kind::Begin) {
      range = request.head;
    } else if (node.kind == GraphNodeType::Kind::End) {
      // A slot past the table's end keeps the default range.
      range = request.closing_brace;
    } else if (i < by_slot.size()) {
      range = {by_slot[i].start, by_slot[i].end};
    }
    // The name uses the slot index, not the position in the list: with slot 3 empty, slot 4 is
    // still "D4", as in the DOT text.
    nodes.push_back({"D" + std::to_string(i), range});
  });
  return nodes;
}

}  // namespace

std::expected<std::string, ConversionError> draw_chart(
    AstRef tree, std::string_view source, const std::expected<void, Utf8Error>& source_utf8,
    const Options& options, const NodeSourcesRequest* request) {
  if (!source_utf8)
    return std::unexpected(
        make_error(error::SourceNotUtf8{std::string(source), source_utf8.error()}));
  std::vector<ByteRange> by_slot;
  auto graph = from_ast(std::move(tree), source, options.source_name, request ? &by_slot : nullptr);
  if (!graph) return std::unexpected(std::move(graph.error()));
  if (request) *request->nodes = chart_nodes(*graph, by_slot, *request);
  switch (options.format) {
    case Format::Tikz:
      return write_tikz(*graph);
    case Format::Mermaid:
      return write_mermaid(*graph);
    // Leaves the switch for the return below, so the function's end always returns a value.
    case Format::Dot:
      break;
  }
  return write_dot(*graph, options.edges == EdgeStyle::Curved);
}

}  // namespace tarnwick
