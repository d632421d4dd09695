#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace tarnwick {

Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char b = s[at];
  if (b < 0x80) return {1, true, false};
  // The sequence length, and the allowed range of the second byte (which rules out overlong
  // forms, surrogates and code points past U+10FFFF).
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return {1, false, false};
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (at + k >= bytes.size()) return {k, false, true};
    const unsigned char c = s[at + k];
    const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) return {k, false, false};
  }
  return {len, true, false};
}

std::expected<void, Utf8Error> check_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Source is mostly ASCII: runs of it are passed over eight bytes at a time.
    for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080u) break;
    }
    if (i == bytes.size()) break;
    // The last few bytes, and short texts, mostly ASCII too.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Sequence sequence = utf8_sequence_at(bytes, i);
    if (!sequence.valid) {
      return std::unexpected(Utf8Error{
          i, sequence.at_end ? std::nullopt : std::optional<std::size_t>(sequence.length)});
    }
    i += sequence.length;
  }
  return {};
}

}  // namespace tarnwick
