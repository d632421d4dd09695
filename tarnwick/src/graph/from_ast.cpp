#include "graph/from_ast.h"

#include "graph/build.h"
#include "graph/clean_up.h"

namespace tarnwick {

std::expected<Graph, ConversionError> from_ast(AstRef root, std::string_view source,
                                               std::string_view source_name) {
  auto graph = build_graph(*root, source, source_name);
  root.reset();  // the tree is done with; the clean-up needs only the graph
  if (!graph) return graph;
  if (auto cleaned = clean_up(*graph); !cleaned) return std::unexpected(std::move(cleaned.error()));
  return graph;
}

}  // namespace tarnwick
