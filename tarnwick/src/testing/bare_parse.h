// Benchmark helper: what every conversion cannot do without, the baseline the benchmarks
// compare against.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <string_view>

#include "parser/grammar.h"

namespace tarnwick::testing {

// Makes a parser for the call, parses all of `text` with the C++ grammar and releases both.
inline void bare_parse(std::string_view text) {
  TSParser* parser = ts_parser_new();
  ts_parser_set_language(parser, tree_sitter_cpp());
  TSTree* tree =
      ts_parser_parse_string(parser, nullptr, text.data(), static_cast<std::uint32_t>(text.size()));
  ts_tree_delete(tree);
  ts_parser_delete(parser);
}

}  // namespace tarnwick::testing
