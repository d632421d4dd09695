// The command line of the `tarnwick` command.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "tarnwick/options.h"

namespace tarnwick::cli {

struct Options {
  enum class Action { Convert, Help, Version };
  Action action = Action::Convert;
  std::optional<std::string> function;  // absent: "main"
  Format format = Format::Dot;
  bool curly = true;
  std::string file = "-";  // "-" is standard input
};

// The text --help prints.
extern const char* const kUsage;

// Returns the options of `args` (the arguments after the program name), or a one-line
// description of the usage error.
std::expected<Options, std::string> parse_options(std::span<const char* const> args);

}  // namespace tarnwick::cli
