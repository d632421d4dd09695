// The conversion library's entry: C or C++ source in, the flowchart of one function out.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"
#include "tarnwick/export.h"
#include "tarnwick/options.h"
#include "tarnwick/version.h"

namespace tarnwick {

// Returns the flowchart of the function `options.function` ("main" when absent) defined in
// `source`, or of the one at `options.function_at` when that is set, in `options.format`. Fails
// with the first stage's ConversionError; returns no partial output; memory running out (also
// the stack room that very deep nesting needs) is the error OutOfMemory. Throws nothing. Pure:
// keeps nothing between calls and is safe to call from several threads at once.
TARNWICK_EXPORT std::expected<std::string, ConversionError> generate(std::string_view source,
                                                                     const Options& options = {});

// The same conversion with positional arguments: `tikz` selects TikZ, `curly` false asks for
// polyline edges (DOT only). Gives exactly what the Options form gives.
TARNWICK_EXPORT std::expected<std::string, ConversionError> generate(
    std::string_view source, std::string_view source_name,
    std::optional<std::string_view> function_name, bool curly, bool tikz);

}  // namespace tarnwick
