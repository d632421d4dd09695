// The stages of a conversion after parsing: the UTF-8 check, the flow graph and the writer.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "ast.h"
#include "tarnwick/conversion_error.h"
#include "tarnwick/convert.h"
#include "tarnwick/options.h"

namespace tarnwick {

// Asks draw_chart() for what each node of the chart shows in the source.
struct NodeSourcesRequest {
  SourceRange head;               // begin's: the function's head
  SourceRange closing_brace;      // end's
  std::vector<ChartNode>* nodes;  // receives every node, in slot order
};

// The chart of the statement tree `tree` of a function of `source`, in `options.format`.
// `source_utf8` is check_utf8(source), which one parse's charts can share. Fails with
// SourceNotUtf8 when the source is not UTF-8, else with the first failing stage's error.
// With `request`, fills request->nodes on success.
std::expected<std::string, ConversionError> draw_chart(
    AstRef tree, std::string_view source, const std::expected<void, Utf8Error>& source_utf8,
    const Options& options, const NodeSourcesRequest* request = nullptr);

}  // namespace tarnwick
