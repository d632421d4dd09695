// Source files as the editor shows them: UTF-8 text with "\n" line breaks and no byte-order
// mark, and the format the file on disk had, so that saving writes it back the same way.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::app {

// How a file writes its text: its line break ("\n", "\r\n" or "\r") and byte-order mark.
struct SourceFormat {
  std::string line_break = "\n";
  bool byte_order_mark = false;
  bool operator==(const SourceFormat&) const = default;
};

struct SourceText {
  std::string text;  // UTF-8, "\n" line breaks, no byte-order mark
  SourceFormat format;
};

// Files larger than this are not opened: the editor would be unusable long before.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// Where the first byte that is not UTF-8 lies: its offset, its value and its line (from 1).
struct NotUtf8 {
  std::size_t offset = 0;
  unsigned char byte = 0;
  std::size_t line = 1;
  bool operator==(const NotUtf8&) const = default;
};

// The editor's text of a file's bytes: the byte-order mark taken off, every CR LF and lone CR
// made "\n"; its format has the line break the file uses most (ties go to "\n"). Fails where
// the bytes stop being UTF-8 (overlong forms, surrogates and code points past U+10FFFF are not).
std::expected<SourceText, NotUtf8> decode_source(std::string_view bytes);

// The bytes of the editor's `text` in `format`: the inverse of decode_source for a file whose
// line breaks are all alike.
std::string encode_source(std::string_view text, const SourceFormat& format);

// Reads and decodes the file at `path`. Fails with the sentence for the user: "Could not open
// NAME: REASON", the reason being the system's (lower case), that it is not UTF-8 text (with
// the byte and the line), or that it is larger than kMaxSourceBytes.
std::expected<SourceText, std::string> read_source_file(const std::filesystem::path& path);

// Whether `path` names a C or C++ source by its extension (.c .h .cc .cpp .cxx .hpp .hh .hxx
// .ino, in any letter case).
bool is_source_file_name(const std::filesystem::path& path);

}  // namespace tarnwick::app
