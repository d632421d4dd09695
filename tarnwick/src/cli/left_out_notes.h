// How the `tarnwick` command tells which statements the chart leaves out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tarnwick/convert.h"

namespace tarnwick::cli {

// One line per statement of `left_out` (found in `source`, named `name`):
// "NAME:LINE:COLUMN: note: DESCRIPTION not charted", followed by
// " (--all-statements charts it)" when that option would. LINE and COLUMN are those of
// tarnwick::locate, as in error reports.
std::string render_left_out_notes(std::span<const LeftOut> left_out, std::string_view source,
                                  std::string_view name);

}  // namespace tarnwick::cli
