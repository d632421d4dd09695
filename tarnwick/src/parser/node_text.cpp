#include "parser/node_text.h"
#include "error_payload.h"

#include "error_payload.h"
#include "utf8.h"

namespace tarnwick {

std::expected<std::string_view, ConversionError> node_bytes(TSNode node, std::string_view source) {
  const std::uint32_t start = ts_node_start_byte(node);
  std::string_view bytes = source.substr(start, ts_node_end_byte(node) - start);
  if (auto valid = check_utf8(bytes); !valid) {
    return std::unexpected(make_error(error::NodeTextNotUtf8{valid.error(), start}));
  }
  return bytes;
}

std::expected<std::string, ConversionError> node_text(TSNode node, std::string_view source) {
  auto bytes = node_bytes(node, source);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return std::string(*bytes);
}

}  // namespace tarnwick
