/*
 * Checks the compiled-in table against the page build on disk, then its edges. The first test
 * walks the build folder and compares both the stored entry and the served bytes with each file.
 * The others cover two known files, keys that must not match, and PageAsset values spoiled on
 * purpose and given straight to decompress().
 */
#include "page_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "startup_context.h"
#include "testing/scratch_files.h"

namespace tarnwick::app {
namespace {

namespace fs = std::filesystem;

using testing::read_file;

// The types are written out here rather than read from the table, so a wrong type stored there
// shows up. An extension not listed must be stored as application/octet-stream.
std::string expected_type(const fs::path& path) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},         {".map", "application/json"},
  };
  auto type = kTypes.find(path.extension().string());
  return type == kTypes.end() ? "application/octet-stream" : type->second;
}

// The page build the program was built from; the table must hold exactly its files.
TEST(PageAssetsTest, ServesEveryFileOfThePageBuildByteForByte) {
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TARNWICK_PAGE_DIST)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // A file js/app.js below the build folder gets the key "/js/app.js".
    const std::string key =
        "/" + entry.path().lexically_relative(TARNWICK_PAGE_DIST).generic_string();
    const auto stored = find_page_asset(key);
    ASSERT_TRUE(stored) << key;
    // Brotli can make a tiny or already packed file slightly larger, so up to 15 extra bytes pass.
    EXPECT_LT(stored->compressed.size(), stored->size + 16) << key;
    const auto served = serve_page_asset(key);
    ASSERT_TRUE(served) << key << ": " << served.error();
    const std::string file = read_file(entry.path());
    EXPECT_EQ(served->bytes.size(), file.size()) << key;
    EXPECT_TRUE(served->bytes == file) << key << " differs from the page build's file";
    EXPECT_EQ(served->content_type, expected_type(entry.path())) << key;
  }
  EXPECT_GT(files, 0u);
  // The loop looks up only files that exist on disk; comparing the counts also catches a table
  // entry that has no file.
  EXPECT_EQ(page_asset_count(), files);
}

TEST(PageAssetsTest, TheEntryDocumentAndTheGraphvizModule) {
  const auto index = serve_page_asset("/index.html");
  ASSERT_TRUE(index);
  EXPECT_NE(index->bytes.find("<title>tarnwick-gui</title>"), std::string::npos);
  const auto module = serve_page_asset("/graphvizlib.wasm");
  ASSERT_TRUE(module);
  EXPECT_EQ(module->content_type, "application/wasm");
  // The length is given because the literal starts with a NUL: without it the view would be empty,
  // and every string starts with an empty one.
  EXPECT_TRUE(module->bytes.starts_with(std::string_view("\0asm", 4)));
}

TEST(PageAssetsTest, FindsNoOtherKey) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL in "/index.html\0", making a key of 12 characters that differs from
  // the stored one only by its last.
  for (const std::string& key : {""s, "/"s, "index.html"s, "/INDEX.HTML"s, "/index.htm"s,
                                 "/index.html/"s, "/index.html\0"s, "//index.html"s, "/js/"s,
                                 "/missing.js"s, "/graphvizlib.wasm.map"s, std::string(300, '/')}) {
    EXPECT_FALSE(find_page_asset(key)) << key;
  }
  const auto missing = serve_page_asset("/missing.js");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "not found: /missing.js");
}

TEST(PageAssetsTest, ADamagedStoredFileIsAnError) {
  const auto index = find_page_asset("/index.html");
  ASSERT_TRUE(index);
  const std::string garbage = "not a Brotli stream at all";
  // The last two keep the stream whole and change only the recorded size: one more leaves the
  // decoded bytes one short of it, one less leaves the decoder no room for the last byte.
  for (const PageAsset& damaged : {
           PageAsset{index->content_type, garbage, index->size},
           PageAsset{index->content_type, index->compressed.substr(0, index->compressed.size() / 2),
                     index->size},
           PageAsset{index->content_type, index->compressed, index->size + 1},
           PageAsset{index->content_type, index->compressed, index->size - 1},
       }) {
    const auto bytes = decompress(damaged);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(), "the stored page file is damaged");
  }
}

}  // namespace
}  // namespace tarnwick::app
