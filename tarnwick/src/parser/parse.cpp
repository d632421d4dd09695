#include "parser/parse.h"

#include <algorithm>

#include "error_payload.h"
#include "parser/function_definitions.h"
#include "parser/function_lookup.h"
#include "parser/grammar.h"
#include "parser/remove_dummies.h"
#include "parser/syntax_error.h"
#include "parser/syntax_tree.h"
#include "parser/translate_statement.h"

namespace tarnwick {
namespace {

// Parses `source` and charts the body that `find_body` picks from the syntax tree's root.
template <class FindBody>
std::expected<ParsedFunction, ConversionError> parse_with(std::string_view source,
                                                          Coverage coverage, FindBody find_body) {
  auto parser = make_parser(tree_sitter_cpp());
  if (!parser) return std::unexpected(std::move(parser.error()));
  auto tree = parse_syntax(**parser, source);
  if (!tree) return std::unexpected(std::move(tree.error()));
  std::expected<TSNode, ConversionError> body = find_body(ts_tree_root_node(tree->get()));
  if (!body) return std::unexpected(std::move(body.error()));
  return parse_body(*body, source, coverage);
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

SourceRange head_of(TSNode body, std::string_view source) {
  const std::size_t body_start = ts_node_start_byte(body);
  const TSNode definition = ts_node_parent(body);
  std::size_t begin = ts_node_is_null(definition) ? body_start : ts_node_start_byte(definition);
  std::size_t end = body_start;
  while (end > begin && is_blank(source[end - 1])) --end;
  return {begin, end};
}

SourceRange closing_brace_of(TSNode body, std::string_view source) {
  const std::size_t end = ts_node_end_byte(body);
  if (end > ts_node_start_byte(body) && source[end - 1] == '}') return {end - 1, end};
  return {end, end};
}

}  // namespace

std::expected<ParsedFunction, ConversionError> parse_function(
    std::string_view source, std::optional<std::string_view> target, Coverage coverage) {
  return parse_with(source, coverage, [&](TSNode root) {
    return find_function_body(root, source, target.value_or("main"));
  });
}

std::expected<AstRef, ConversionError> parse(std::string_view source,
                                             std::optional<std::string_view> target) {
  auto parsed = parse_function(source, target, Coverage::Basic);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  return std::move(parsed->body);
}

std::expected<ParsedFunction, ConversionError> parse_at(std::string_view source,
                                                        std::size_t definition_begin,
                                                        Coverage coverage) {
  return parse_with(source, coverage, [&](TSNode root) -> std::expected<TSNode, ConversionError> {
    const std::vector<FoundDefinition> found = find_definitions(root, source);
    auto at = std::ranges::find(found, definition_begin,
                                [](const FoundDefinition& f) { return f.info.definition.begin; });
    if (at == found.end())
      return std::unexpected(make_error(error::NoFunctionAtPosition{{definition_begin, 0}}));
    return at->body;
  });
}

std::expected<ParsedFunction, ConversionError> parse_body(TSNode body, std::string_view source,
                                                          Coverage coverage) {
  const NodePoolScope pool;  // the tree's nodes are made, and later freed, all together
  auto root = translate_statement(body, source, coverage);
  if (!root) return std::unexpected(std::move(root.error()));
  std::vector<LeftOut> left_out = remove_dummies(**root);
  return ParsedFunction{std::move(*root), std::move(left_out), head_of(body, source),
                        closing_brace_of(body, source), first_syntax_error(ts_node_parent(body))};
}

}  // namespace tarnwick
