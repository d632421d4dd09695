// UTF-8 validation of byte strings.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The byte sequence that starts at some offset. When `valid`, `length` is the length of the one
// character encoded there; otherwise the number of bytes that start a sequence and are not
// UTF-8 (at least 1), and `at_end` tells that the bytes end inside a sequence.
struct Utf8Sequence {
  std::size_t length = 1;
  bool valid = false;
  bool at_end = false;
};

// The sequence at `bytes[at]` (`at` < bytes.size()). Overlong forms, surrogates and code points
// past U+10FFFF are not valid.
Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t at);

// Succeeds when `bytes` is valid UTF-8; otherwise says where the first invalid sequence starts
// and how long it is.
std::expected<void, Utf8Error> check_utf8(std::string_view bytes);

}  // namespace tarnwick
