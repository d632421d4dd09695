// How generate_chart tells the page which statements the chart leaves out.
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string_view>

#include "tarnwick/convert.h"

namespace tarnwick::app {

// The answer's member `left_out`: one object per statement, in source order, with "kind",
// "description", its bytes in `code` ("offset", "length"), where it begins ("line" and
// "column", from 1, as tarnwick::locate counts them) and "charted_on_request".
nlohmann::json left_out_answer(std::span<const LeftOut> left_out, std::string_view code);

}  // namespace tarnwick::app
