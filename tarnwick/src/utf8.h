// UTF-8 validation of byte strings.
#pragma once

#include <expected>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Succeeds when `bytes` is valid UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF); otherwise says where the first invalid sequence starts and how long it is.
std::expected<void, Utf8Error> check_utf8(std::string_view bytes);

}  // namespace tarnwick
