// The content type the page's files are served with, decided by their name.
#pragma once

#include <string_view>

namespace tarnwick::app {

// The content type of a file named `path`, by its extension: HTML, scripts, style sheets, icons,
// WebAssembly modules and source maps have their own; anything else is generic bytes.
std::string_view content_type_for(std::string_view path);

}  // namespace tarnwick::app
