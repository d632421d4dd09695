#include "parser/syntax_tree.h"

#include <cstdint>
#include <limits>

#include "error_payload.h"

namespace tarnwick {

std::expected<ParserPtr, ConversionError> make_parser(const TSLanguage* language) {
  ParserPtr parser(ts_parser_new());
  if (!ts_parser_set_language(parser.get(), language)) {
    return std::unexpected(make_error(error::GrammarRejected{ts_language_version(language)}));
  }
  return parser;
}

std::expected<TreePtr, ConversionError> parse_syntax(TSParser& parser, std::string_view source) {
  // tree-sitter takes a 32-bit length; a longer text would be cut short without a word.
  if (source.size() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(make_error(error::ParseFailed{}));
  }
  TreePtr tree(ts_parser_parse_string(&parser, nullptr, source.data(),
                                      static_cast<std::uint32_t>(source.size())));
  if (!tree) return std::unexpected(make_error(error::ParseFailed{}));
  return tree;
}

}  // namespace tarnwick
