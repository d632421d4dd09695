// Reading the command's source files.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::cli {

// The whole content of the file at `path` ("-" is standard input), or nothing after telling
// on standard error why it cannot be read.
std::optional<std::string> read_source(const std::string& path);

// The name diagnostics give the file at `path`: "<stdin>" for "-".
std::string shown_name(const std::string& path);

}  // namespace tarnwick::cli
