#include "tarnwick/generate.h"

#include "dot_writer.h"
#include "graph/from_ast.h"
#include "parser/parse.h"
#include "tikz_writer.h"
#include "utf8.h"

namespace tarnwick {

std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     std::string_view source_name,
                                                     std::optional<std::string_view> function_name,
                                                     bool curly, bool tikz) {
  auto tree = parse(source, function_name);
  if (!tree) return std::unexpected(std::move(tree.error()));
  // A parse failure takes precedence over bytes that are not UTF-8.
  if (auto valid = check_utf8(source); !valid)
    return std::unexpected(
        ConversionError(error::SourceNotUtf8{std::string(source), valid.error()}));
  auto graph = from_ast(std::move(*tree), source, source_name);
  if (!graph) return std::unexpected(std::move(graph.error()));
  return tikz ? write_tikz(*graph) : write_dot(*graph, curly);
}

}  // namespace tarnwick
