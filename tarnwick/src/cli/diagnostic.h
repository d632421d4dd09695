// How the `tarnwick` command reports a failed conversion.
#pragma once

#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick::cli {

// Returns the report of `error` for the source named `name`, ended by a line feed. For the
// kinds that point at a statement: "NAME:LINE:COLUMN: error: MESSAGE", the statement's first
// source line and a caret line under it (LINE and COLUMN count from 1, COLUMN in bytes).
// Otherwise "NAME: error: MESSAGE".
std::string render_diagnostic(const ConversionError& error, std::string_view name);

}  // namespace tarnwick::cli
