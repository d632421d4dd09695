/*
 * Reads C and C++ source files into UTF-8 text whose line breaks are all "\n", and turns such text
 * back into bytes. Decoding strips the byte order mark and records it with the prevailing line
 * break in the format, which encoding then applies. Every byte is checked on the way in, so
 * decoded text is valid UTF-8; the first bad byte stops the decoding and is reported with its
 * position and line.
 */
#include "source_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "shell/file_writer.h"

namespace tarnwick::app {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when there is none.
std::size_t sequence_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // For example, E0 80 80 is refused because its second byte is below A0.
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input is invalid; this also keeps the reads below in
  // bounds.
  if (at + length > bytes.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!continuation(byte(i))) return 0;
  return length;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string hex_byte(unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

std::string could_not_open(const std::filesystem::path& path, std::string_view reason) {
  return "Could not open " + path.filename().string() + ": " + std::string(reason);
}

}  // namespace

std::expected<SourceText, NotUtf8> decode_source(std::string_view bytes) {
  SourceText source;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    source.format.byte_order_mark = true;
  }
  source.text.reserve(bytes.size());
  std::array<std::size_t, 3> breaks{};  // "\n", "\r\n", "\r"
  std::size_t line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (c == '\n' || c == '\r') {
      // A pair counts as one break and one line; a "\r" at the very end of the input counts as a
      // lone one.
      const bool crlf = c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
      ++breaks[c == '\n' ? 0 : crlf ? 1 : 2];
      source.text += '\n';
      at += crlf ? 2 : 1;
      ++line;
      continue;
    }
    const std::size_t length = sequence_length(bytes, at);
    if (length == 0) {
      // Positions count from the start of the file: a bad byte 4 bytes after the mark is reported
      // at 7.
      const std::size_t mark = source.format.byte_order_mark ? kByteOrderMark.size() : 0;
      return std::unexpected(NotUtf8{at + mark, static_cast<unsigned char>(c), line});
    }
    source.text.append(bytes.substr(at, length));
    at += length;
  }
  // The most frequent break wins, so a file with mixed breaks is written back with one kind. A tie
  // with "\n", or no break at all, keeps the default; a tie between "\r\n" and "\r" goes to
  // "\r\n".
  if (breaks[1] > breaks[0] && breaks[1] >= breaks[2])
    source.format.line_break = "\r\n";
  else if (breaks[2] > breaks[0] && breaks[2] > breaks[1])
    source.format.line_break = "\r";
  return source;
}

std::string encode_source(std::string_view text, const SourceFormat& format) {
  std::string bytes;
  if (format.byte_order_mark) bytes = kByteOrderMark;
  if (format.line_break == "\n") return bytes.append(text);
  // Leaves spare room for about one longer break per 16 characters; the string still grows if
  // there are more.
  bytes.reserve(bytes.size() + text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n')
      bytes += format.line_break;
    else
      bytes += c;
  }
  return bytes;
}

std::expected<SourceText, std::string> read_source_file(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::unexpected(could_not_open(path, shell::system_reason(errno)));
  std::string bytes;
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    bytes.append(buffer.data(), got);
    // Checked after each chunk, so an oversized file is given up at most one 64 KiB buffer past
    // the limit.
    if (bytes.size() > kMaxSourceBytes)
      return std::unexpected(could_not_open(
          path, "it is larger than " + std::to_string(kMaxSourceBytes >> 20) + " MiB"));
    // A short read means the end of the file or an error; ferror below tells them apart.
    if (got < buffer.size()) break;
  }
  if (std::ferror(file.get()))
    return std::unexpected(could_not_open(path, shell::system_reason(errno)));
  auto source = decode_source(bytes);
  if (!source)
    return std::unexpected(could_not_open(
        path, "it is not UTF-8 text (byte " + hex_byte(source.error().byte) + " on line " +
                  std::to_string(source.error().line) + " is not UTF-8)"));
  return std::move(*source);
}

// Goes by the last extension, ignoring case: "Blink.INO" is accepted, "notes.c.txt" and a name
// without an extension are not.
bool is_source_file_name(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<std::string_view, 9> kExtensions = {
      ".c", ".h", ".cc", ".cpp", ".cxx", ".hpp", ".hh", ".hxx", ".ino"};
  return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

}  // namespace tarnwick::app
