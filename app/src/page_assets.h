// The page's built files, compiled into the program Brotli-compressed at build time.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::app {

// One stored file. Views into constant data: valid for the whole run.
struct PageAsset {
  std::string_view content_type;
  std::string_view compressed;  // the Brotli stream
  std::size_t size;             // the file's size once decompressed
};

// The file stored under `key`, an absolute path such as "/index.html"; nothing for any other key.
std::optional<PageAsset> find_page_asset(std::string_view key);

// How many files the table holds.
std::size_t page_asset_count();

// The file's bytes, or a description of why the stored stream does not decompress to them.
std::expected<std::string, std::string> decompress(const PageAsset& asset);

}  // namespace tarnwick::app
