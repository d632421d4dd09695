// The chart of the one function the command line picks.
#pragma once

#include <expected>
#include <string>

#include "cli/options.h"
#include "tarnwick/convert.h"

namespace tarnwick::cli {

struct ChosenChart {
  Conversion conversion;  // the chart, with the statements it leaves out
  std::string notes;      // lines for standard error: a --function name that names several
};

// The chart of the function of `source` (shown as `file`) that `options` picks: by --line; by
// --function through the library's name lookup, and when that finds no such name, the first
// listed function the name names (a qualified name, say); else main. On failure, the whole
// report for standard error.
std::expected<ChosenChart, std::string> chart_one(const std::string& source, const Options& options,
                                                  const std::string& file);

}  // namespace tarnwick::cli
