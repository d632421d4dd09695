// Which function the window charts when the page names none: `main`, also past a member
// without a body that ends the library's lookup before it, and where that lookup does not look
// (after another definition in the same #ifdef block or namespace).
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "tarnwick/conversion_error.h"
#include "tarnwick/options.h"

namespace tarnwick::app {

// What to chart instead when charting by the library's lookup (no function_at, no name) failed
// with `error` because a definition without a body came first (`P() = default;` in a struct
// before main: ChildNotFound or DeclaratorNotFound) or because it found no main
// (TargetFunctionNotFound): `options` charting the first listed function named `main` by its
// position, or, when `code` lists none, the error of a source without main. Nothing when the
// failure has another cause, or the text has no "main" at all: `error` stands.
std::expected<std::optional<Options>, ConversionError> listed_main(std::string_view code,
                                                                   const Options& options,
                                                                   const ConversionError& error);

}  // namespace tarnwick::app
