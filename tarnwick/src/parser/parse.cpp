#include "parser/parse.h"

#include "parser/function_lookup.h"
#include "parser/grammar.h"
#include "parser/remove_dummies.h"
#include "parser/syntax_tree.h"
#include "parser/translate_statement.h"

namespace tarnwick {

std::expected<AstRef, ConversionError> parse(std::string_view source,
                                             std::optional<std::string_view> target) {
  auto parser = make_parser(tree_sitter_cpp());
  if (!parser) return std::unexpected(std::move(parser.error()));
  auto tree = parse_syntax(**parser, source);
  if (!tree) return std::unexpected(std::move(tree.error()));
  auto body = find_function_body(ts_tree_root_node(tree->get()), source, target.value_or("main"));
  if (!body) return std::unexpected(std::move(body.error()));
  const NodePoolScope pool;  // the tree's nodes are made, and later freed, all together
  auto root = translate_statement(*body, source);
  if (root) remove_dummies(**root);
  return root;
}

}  // namespace tarnwick
