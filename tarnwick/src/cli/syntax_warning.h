// How the `tarnwick` command tells that the charted function does not parse cleanly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"
#include "tarnwick/explain.h"

namespace tarnwick::cli {

// "NAME:LINE:COLUMN: warning: syntax error; the chart shows how the code was read" and a line
// end, for `syntax_error` found in `source` (named `name`); empty when there is none. LINE and
// COLUMN are those of tarnwick::locate, as in the left-out notes.
std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  std::string_view source, std::string_view name);
// The same, with the place found by `locator` (of the same source), which the warnings of the
// functions of a file share.
std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  SourceLocator& locator, std::string_view name);

// "NAME:LINE:COLUMN: note: syntax error; the code may have been read otherwise than written"
// and a line end, for the syntax error of the function whose chart failed with `error`; empty
// when it has none. Takes the place from `locator`, as render_syntax_warning does.
std::string render_syntax_note(const ConversionError& error, SourceLocator& locator,
                               std::string_view name);

}  // namespace tarnwick::cli
