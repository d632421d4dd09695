// The stages of a conversion after parsing: the UTF-8 check, the flow graph and the writer.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "ast.h"
#include "tarnwick/conversion_error.h"
#include "tarnwick/options.h"

namespace tarnwick {

// The chart of the statement tree `tree` of a function of `source`, in `options.format`.
// `source_utf8` is check_utf8(source), which one parse's charts can share. Fails with
// SourceNotUtf8 when the source is not UTF-8, else with the first failing stage's error.
std::expected<std::string, ConversionError> draw_chart(
    AstRef tree, std::string_view source, const std::expected<void, Utf8Error>& source_utf8,
    const Options& options);

}  // namespace tarnwick
