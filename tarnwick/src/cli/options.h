// The command line of the `tarnwick` command.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "tarnwick/options.h"

namespace tarnwick::cli {

// A picture the command lays out and renders itself, with Graphviz, from the DOT text.
enum class Picture { Svg, Png, Pdf };

struct Options {
  enum class Action { Convert, Help, Version };
  Action action = Action::Convert;
  std::optional<std::string> function;  // absent: "main"
  Format format = Format::Dot;          // of the text written, or DOT for a picture
  bool curly = true;
  bool verbose = false;               // a failed conversion also prints the library's message
  std::string file = "-";             // "-" is standard input
  std::optional<std::string> output;  // absent: standard output
  std::optional<Picture> picture;     // set by an output file named .svg, .png or .pdf
  double scale = 2;                   // a PNG's pixels per point of the picture, over 96 dpi
};

// The text --help prints.
extern const char* const kUsage;

// Returns the options of `args` (the arguments after the program name), or a one-line
// description of the usage error.
std::expected<Options, std::string> parse_options(std::span<const char* const> args);

}  // namespace tarnwick::cli
