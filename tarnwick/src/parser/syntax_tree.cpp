#include "parser/syntax_tree.h"

#include <cstdint>
#include <limits>
#include <new>

#include "error_payload.h"
#include "parser/runtime_memory.h"
#include "without_throwing.h"

namespace tarnwick {

std::expected<TreePtr, ConversionError> parse_syntax(const TSLanguage* language,
                                                     std::string_view source) {
  // tree-sitter takes a 32-bit length; a longer text would be cut short without a word.
  if (source.size() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(make_error(error::ParseFailed{}));
  }
  try {
    RuntimeMemoryPtr memory = make_runtime_memory(language);
    // Memory running out unwinds out of the runtime, leaving its objects half made: they are
    // never touched again, and releasing `memory` frees them all.
    const RuntimeMemoryUse use(*memory);
    TSParser* parser = ts_parser_new();
    const bool accepted = ts_parser_set_language(parser, held_language(*memory));
    TSTree* tree = accepted ? ts_parser_parse_string(parser, nullptr, source.data(),
                                                     static_cast<std::uint32_t>(source.size()))
                            : nullptr;
    ts_parser_delete(parser);  // the tree needs nothing of it
    if (!accepted) {
      return std::unexpected(make_error(error::GrammarRejected{ts_language_version(language)}));
    }
    if (tree == nullptr) return std::unexpected(make_error(error::ParseFailed{}));
    return TreePtr(std::move(memory), tree);
  } catch (const std::bad_alloc&) {
    return std::unexpected(out_of_memory());
  }
}

}  // namespace tarnwick
