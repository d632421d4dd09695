// Conversions that throw nothing: memory running out becomes the error OutOfMemory.
#pragma once

#include <expected>
#include <memory>
#include <new>

#include "error_payload.h"

namespace tarnwick {

// The error for memory running out, made without allocating, since memory is short when it is
// needed: it points at a payload that lives as long as the program and is owned by no one.
inline ConversionError out_of_memory() {
  static const detail::ErrorPayload payload{error::OutOfMemory{}};
  return ConversionError(
      std::shared_ptr<const detail::ErrorPayload>(std::shared_ptr<void>(), &payload));
}

// Runs `conversion` (which returns a std::expected with a ConversionError); memory running out
// anywhere in it, on this thread or on a helper thread of a deep recursion, becomes that error.
template <class F>
auto without_throwing(F&& conversion) -> decltype(conversion()) {
  try {
    return conversion();
  } catch (const std::bad_alloc&) {
    return std::unexpected(out_of_memory());
  }
}

}  // namespace tarnwick
