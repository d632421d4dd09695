// The conversion library's entry: C or C++ source in, the flowchart of one function out.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

// The library's version.
inline constexpr std::string_view kVersion = "0.1.5";

// Returns the flowchart of the function `function_name` ("main" when absent) defined in `source`:
// a Graphviz DOT text, or a standalone LaTeX/TikZ document when `tikz` is true. `curly` false
// asks Graphviz for polyline edges; it has no effect on TikZ. `source_name` serves only the
// diagnostics of some errors. Fails with the first stage's ConversionError; returns no partial
// output. Pure: keeps nothing between calls and is safe to call from several threads at once.
std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     std::string_view source_name,
                                                     std::optional<std::string_view> function_name,
                                                     bool curly, bool tikz);

}  // namespace tarnwick
