#include "draw_chart.h"

#include "dot_writer.h"
#include "error_payload.h"
#include "graph/from_ast.h"
#include "mermaid_writer.h"
#include "tikz_writer.h"

namespace tarnwick {

std::expected<std::string, ConversionError> draw_chart(
    AstRef tree, std::string_view source, const std::expected<void, Utf8Error>& source_utf8,
    const Options& options) {
  if (!source_utf8)
    return std::unexpected(
        make_error(error::SourceNotUtf8{std::string(source), source_utf8.error()}));
  auto graph = from_ast(std::move(tree), source, options.source_name);
  if (!graph) return std::unexpected(std::move(graph.error()));
  switch (options.format) {
    case Format::Tikz:
      return write_tikz(*graph);
    case Format::Mermaid:
      return write_mermaid(*graph);
    case Format::Dot:
      break;
  }
  return write_dot(*graph, options.edges == EdgeStyle::Curved);
}

}  // namespace tarnwick
