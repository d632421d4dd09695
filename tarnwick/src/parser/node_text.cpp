/*
 * Cuts the bytes of a node or a byte range out of the source and checks that they are UTF-8.
 * checked_bytes does the work for all three public functions: node_bytes hands on its view, while
 * the other two copy it only once the check has passed.
 */
#include "parser/node_text.h"
#include "error_payload.h"

#include "error_payload.h"
#include "utf8.h"

namespace tarnwick {

namespace {

std::expected<std::string_view, ConversionError> checked_bytes(std::string_view source,
                                                               std::uint32_t start,
                                                               std::uint32_t end) {
  std::string_view bytes = source.substr(start, end - start);
  if (auto valid = check_utf8(bytes); !valid) {
    // The check sees only the slice, so its position counts from `start`; passing `start` along
    // lets the error be placed in the whole source.
    return std::unexpected(make_error(error::NodeTextNotUtf8{valid.error(), start}));
  }
  return bytes;
}

}  // namespace

std::expected<std::string_view, ConversionError> node_bytes(TSNode node, std::string_view source) {
  return checked_bytes(source, ts_node_start_byte(node), ts_node_end_byte(node));
}

std::expected<std::string, ConversionError> bytes_text(std::string_view source, std::uint32_t start,
                                                       std::uint32_t end) {
  auto bytes = checked_bytes(source, start, end);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return std::string(*bytes);
}

std::expected<std::string, ConversionError> node_text(TSNode node, std::string_view source) {
  auto bytes = node_bytes(node, source);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return std::string(*bytes);
}

}  // namespace tarnwick
