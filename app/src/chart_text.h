// The command `chart_text`: the chart the page shows, as the text of one of the library's
// formats, for the page's exports and copies.
#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

#include "tarnwick/options.h"

namespace tarnwick::app {

// The chart of `code` for the function choice `chart` (as generate_chart reads it) in the
// format that the argument "format" of `args` names: "dot", "tikz" or "mermaid". Fails with the
// conversion error's message, or with "invalid args `format` for command `chart_text`: ..."
// when the format is missing or another.
std::expected<std::string, std::string> chart_text(const std::string& code, Options chart,
                                                   const nlohmann::json& args);

}  // namespace tarnwick::app
