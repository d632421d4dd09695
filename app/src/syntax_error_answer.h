// How generate_chart tells the page that the charted function has a syntax error.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

#include "tarnwick/conversion_error.h"

namespace tarnwick::app {

// The answer's member `syntax_error`: its bytes in `code` ("offset", "length", empty where a
// token is missing) and where it begins ("line" and "column", from 1, as tarnwick::locate
// counts them).
nlohmann::json syntax_error_answer(const DiagnosticSpan& syntax_error, std::string_view code);

}  // namespace tarnwick::app
