/*
 * Finds a page file by its path in a generated perfect-hash table and hands out views of its
 * compressed bytes, which decompress() expands into a new string on each call.
 */
#include "page_assets.h"

#include <brotli/decode.h>

#include <cstdint>
#include <cstring>

#include "page_asset_bytes.h"

namespace tarnwick::app {
namespace {
// The perfect-hash table that gperf made from the page's file names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "page_asset_index.inc"
#pragma GCC diagnostic pop
}  // namespace

std::optional<PageAsset> find_page_asset(std::string_view key) {
  const PageAssetEntry* entry = PageAssetIndex::find(key.data(), key.size());
  if (!entry) return std::nullopt;
  return PageAsset{entry->content_type,
                   {reinterpret_cast<const char*>(entry->data), entry->compressed_size},
                   entry->size};
}

std::size_t page_asset_count() {
  return kPageAssetCount;
}

std::expected<std::string, std::string> decompress(const PageAsset& asset) {
  std::string bytes(asset.size, '\0');
  std::size_t size = bytes.size();
  const auto result = BrotliDecoderDecompress(
      asset.compressed.size(), reinterpret_cast<const std::uint8_t*>(asset.compressed.data()),
      &size, reinterpret_cast<std::uint8_t*>(bytes.data()));
  // The decoder replaces `size` with the number of bytes it wrote, so both checks are needed: a
  // recorded size that is too small makes it fail for lack of room, while one that is too large
  // decodes with success but leaves `size` below asset.size.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.size)
    return std::unexpected("the stored page file is damaged");
  return bytes;
}

}  // namespace tarnwick::app
