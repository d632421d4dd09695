// The command line of the `tarnwick` command.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tarnwick/options.h"

namespace tarnwick::cli {

// A picture the command lays out and renders itself, with Graphviz, from the DOT text.
enum class Picture { Svg, Png, Pdf };

struct Options {
  enum class Action { Convert, List, All, Help, Version };
  Action action = Action::Convert;
  std::optional<std::string> function;  // absent: "main"
  std::optional<std::size_t> line;      // chart the function whose definition holds this line
  Format format = Format::Dot;          // of the text written, or DOT for a picture
  bool curly = true;
  bool verbose = false;                 // a failed conversion also prints the library's message
  std::vector<std::string> files{"-"};  // one for Convert; "-" is standard input
  std::optional<std::string> output;    // absent: standard output
  std::optional<Picture> picture;       // set by an output file named .svg, .png or .pdf
  bool all_statements = false;          // also chart what the chart leaves out by default
  double scale = 2;                     // a PNG's pixels per point of the picture, over 96 dpi
  std::string output_dir;               // All: the folder of the charts
  unsigned jobs = 0;                    // All: threads; 0 is one per available core
};

// The text --help prints.
extern const char* const kUsage;

// Returns the options of `args` (the arguments after the program name), or a one-line
// description of the usage error.
std::expected<Options, std::string> parse_options(std::span<const char* const> args);

}  // namespace tarnwick::cli
