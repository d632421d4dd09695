// The application's fixed configuration: identity, window, page and icon.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tarnwick::app {

// The page file at `path` ("/index.html"), decompressed, with its content type; fails with a
// description for a path outside the embedded page or a damaged stored file.
std::expected<shell::Asset, std::string> serve_page_asset(std::string_view path);

// Everything the shell needs to open the application's one window; all of it is constant.
shell::Context startup_context();

}  // namespace tarnwick::app
