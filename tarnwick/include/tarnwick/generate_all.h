// The flowcharts of every function of a source, from one parse.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/conversion_error.h"
#include "tarnwick/convert.h"
#include "tarnwick/export.h"
#include "tarnwick/functions.h"
#include "tarnwick/options.h"

namespace tarnwick {

struct FunctionChart {
  FunctionInfo function;
  std::expected<std::string, ConversionError> chart;
  // What convert() gives as left out of that chart; empty when the chart failed.
  std::vector<LeftOut> left_out{};
  // What convert() gives as its syntax error; nothing when the chart failed (its error carries
  // it then: ConversionError::syntax_error).
  std::optional<DiagnosticSpan> syntax_error{};
};

// Each function that list_functions(source) lists, in its order, with the chart that
// generate(source, options) gives for it by its position (options.function and
// options.function_at are not read). Parses once, so it costs far less than one generate per
// function. Empty when nothing is listed. Throws nothing: memory running out fails a chart with
// OutOfMemory, or, when not even the list fits, gives an empty list. Pure and safe to call from
// several threads at once.
TARNWICK_EXPORT std::vector<FunctionChart> generate_all(std::string_view source,
                                                        const Options& options = {});

}  // namespace tarnwick
