#include "utf8.h"

#include <cstdint>

namespace tarnwick {

std::expected<void, Utf8Error> check_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The sequence length, and the allowed range of the second byte (which rules out
    // overlong forms, surrogates and code points past U+10FFFF).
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
      return std::unexpected(Utf8Error{i, 1});
    }
    for (std::size_t k = 1; k < len; ++k) {
      if (i + k >= n) return std::unexpected(Utf8Error{i, std::nullopt});
      unsigned char c = s[i + k];
      bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
      if (!ok) return std::unexpected(Utf8Error{i, k});
    }
    i += len;
  }
  return {};
}

}  // namespace tarnwick
