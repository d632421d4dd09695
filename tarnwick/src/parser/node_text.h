// The text of a syntax node: exactly the source bytes of its range, checked to be UTF-8.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The node's bytes as a view into `source` (the text the node was parsed from), or
// NodeTextNotUtf8 when they are not valid UTF-8.
std::expected<std::string_view, ConversionError> node_bytes(TSNode node, std::string_view source);

// The bytes [start, end) of `source` as an owned copy, or NodeTextNotUtf8.
std::expected<std::string, ConversionError> bytes_text(std::string_view source, std::uint32_t start,
                                                       std::uint32_t end);

// The same bytes as an owned copy.
std::expected<std::string, ConversionError> node_text(TSNode node, std::string_view source);

}  // namespace tarnwick
