// How the `tarnwick` command reports a failed conversion.
#pragma once

#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick::cli {

// Returns the report of `error`, which the conversion of `source` (named `name`) gave, ended by
// a line feed: "NAME:LINE:COLUMN: error: HEADLINE", the source line and a caret line under the
// fault when it has a place (LINE and COLUMN count from 1, COLUMN in characters), else
// "NAME: error: HEADLINE"; then the note the same way ("note" for "error"), with a place when
// it points elsewhere; a note on the function's syntax error when it has one
// (render_syntax_note). With `verbose`, last the library's own message, whole.
std::string render_diagnostic(const ConversionError& error, std::string_view source,
                              std::string_view name, bool verbose);

}  // namespace tarnwick::cli
