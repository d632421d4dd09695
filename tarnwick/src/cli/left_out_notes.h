// How the `tarnwick` command tells which statements the chart leaves out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tarnwick/convert.h"
#include "tarnwick/explain.h"

namespace tarnwick::cli {

// One line per statement of `left_out` (found in `source`, named `name`):
// "NAME:LINE:COLUMN: note: DESCRIPTION not charted", followed by
// " (--all-statements charts it)" when that option would. LINE and COLUMN are those of
// tarnwick::locate, as in error reports.
std::string render_left_out_notes(std::span<const LeftOut> left_out, std::string_view source,
                                  std::string_view name);
// The same, with the places found by `locator` (of the same source): one locator for the
// functions of a file, in their order, passes over the file once rather than once a function.
std::string render_left_out_notes(std::span<const LeftOut> left_out, SourceLocator& locator,
                                  std::string_view name);

}  // namespace tarnwick::cli
