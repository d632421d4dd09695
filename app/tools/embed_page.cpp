// Build-time tool: compresses every file of the page's build output with Brotli and writes them
// as C++ constant arrays, plus the gperf input of the perfect-hash table that finds them by path.
//
// Usage: embed_page PAGE_DIR BYTES_CPP BYTES_H TABLE_GPERF
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content_type.h"

namespace fs = std::filesystem;

namespace {

struct PageFile {
  std::string key;  // "/" + the path below the page folder
  std::string bytes;
};

std::optional<std::string> read_file(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return std::nullopt;
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size ||
      in.peek() != std::char_traits<char>::eof())
    return std::nullopt;
  return bytes;
}

std::optional<std::vector<PageFile>> read_page(const fs::path& dir) {
  std::vector<PageFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    auto bytes = read_file(entry.path());
    if (!bytes) {
      std::cerr << "embed_page: cannot read " << entry.path() << "\n";
      return std::nullopt;
    }
    files.push_back({"/" + entry.path().lexically_relative(dir).generic_string(), *bytes});
  }
  std::ranges::sort(files, {}, &PageFile::key);
  return files;
}

std::optional<std::string> compress(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, reinterpret_cast<std::uint8_t*>(out.data())))
    return std::nullopt;
  out.resize(size);
  return out;
}

// A C++ string literal holding exactly `bytes`: printable ASCII as itself, everything else as a
// three-digit octal escape (which never swallows a following digit). For short texts only:
// compilers need not accept literals longer than 65,536 characters.
std::string cpp_literal(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

// The braced initializer of an array holding exactly `bytes`, as decimal numbers in lines of
// modest length. Unlike a string literal it has no length limit, and it adds no terminating NUL.
std::string cpp_byte_list(std::string_view bytes) {
  std::string out = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += i % 24 == 0 ? "\n    " : " ";
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
    out += ',';
  }
  return out + "\n}";
}

std::string array_name(std::size_t index) {
  return "kPageAsset" + std::to_string(index);
}

bool write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "embed_page: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

constexpr std::string_view kHeading = "// Generated at build time by embed_page; do not edit.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_page PAGE_DIR BYTES_CPP BYTES_H TABLE_GPERF\n";
    return 2;
  }
  const fs::path dir = argv[1];
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    std::cerr << "embed_page: " << dir << " is not a folder: build the page first\n";
    return 1;
  }
  auto files = read_page(dir);
  if (!files) return 1;
  if (files->empty()) {
    std::cerr << "embed_page: " << dir << " holds no file\n";
    return 1;
  }

  std::ostringstream bytes_cpp, bytes_h, table;
  bytes_cpp << kHeading << "#include \"page_asset_bytes.h\"\n\nnamespace tarnwick::app {\n";
  bytes_h << kHeading << "#pragma once\n\n#include <cstddef>\n\nnamespace tarnwick::app {\n"
          << "inline constexpr std::size_t kPageAssetCount = " << files->size() << ";\n";
  table << "%{\n"
        << kHeading << "%}\n"
        << "struct PageAssetEntry {\n  const char* name;\n  const char* content_type;\n"
        << "  const unsigned char* data;\n  std::size_t compressed_size;\n"
        << "  std::size_t size;\n};\n%%\n";
  for (std::size_t i = 0; i < files->size(); ++i) {
    const PageFile& file = (*files)[i];
    auto packed = compress(file.bytes);
    if (!packed) {
      std::cerr << "embed_page: cannot compress " << file.key << "\n";
      return 1;
    }
    bytes_h << "extern const unsigned char " << array_name(i) << "[];\n";
    bytes_cpp << "// " << file.key << "\nextern const unsigned char " << array_name(i)
              << "[] = " << cpp_byte_list(*packed) << ";\n";
    table << cpp_literal(file.key) << ", " << cpp_literal(tarnwick::app::content_type_for(file.key))
          << ", " << array_name(i) << ", " << packed->size() << ", " << file.bytes.size() << "\n";
  }
  bytes_cpp << "}  // namespace tarnwick::app\n";
  bytes_h << "}  // namespace tarnwick::app\n";
  table << "%%\n";
  return write_text(argv[2], bytes_cpp.str()) && write_text(argv[3], bytes_h.str()) &&
                 write_text(argv[4], table.str())
             ? 0
             : 1;
}
