#include "cli/options.h"

#include <string_view>

namespace tarnwick::cli {

const char* const kUsage =
    "Usage: tarnwick [--function NAME] [--tikz | --mermaid] [--polyline] [FILE]\n"
    "Writes the flowchart of a C or C++ function defined in FILE (standard input when FILE is\n"
    "absent or -) to standard output, as Graphviz DOT text, as a LaTeX/TikZ document or as a\n"
    "Mermaid flowchart.\n"
    "\n"
    "  --function NAME  chart the function NAME (default: main)\n"
    "  --tikz           write a standalone LaTeX document drawn with TikZ (compile it with\n"
    "                   lualatex) instead of DOT text\n"
    "  --mermaid        write a Mermaid flowchart (Markdown renders it) instead of DOT text\n"
    "  --polyline       ask Graphviz for polyline edges instead of curved splines\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the conversion fails or a file cannot be read or\n"
    "written, 2 on a usage error.\n";

std::expected<Options, std::string> parse_options(std::span<const char* const> args) {
  Options options;
  bool file_given = false;
  bool only_files = false;  // after "--"
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool is_option = !only_files && arg.size() > 1 && arg[0] == '-';
    if (is_option && arg == "--") {
      only_files = true;
    } else if (is_option && arg == "--help") {
      options.action = Options::Action::Help;
    } else if (is_option && arg == "--version") {
      options.action = Options::Action::Version;
    } else if (is_option && (arg == "--tikz" || arg == "--mermaid")) {
      const Format format = arg == "--tikz" ? Format::Tikz : Format::Mermaid;
      if (options.format != Format::Dot && options.format != format)
        return std::unexpected("options '--tikz' and '--mermaid' exclude each other");
      options.format = format;
    } else if (is_option && arg == "--polyline") {
      options.curly = false;
    } else if (is_option && arg == "--function") {
      if (++i == args.size()) return std::unexpected("option '--function' needs a NAME");
      options.function = args[i];
    } else if (is_option && arg.starts_with("--function=")) {
      options.function = std::string(arg.substr(arg.find('=') + 1));
    } else if (is_option) {
      return std::unexpected("unknown option '" + std::string(arg) + "'");
    } else if (file_given) {
      return std::unexpected("more than one FILE: '" + options.file + "' and '" + std::string(arg) +
                             "'");
    } else {
      options.file = arg;
      file_given = true;
    }
  }
  return options;
}

}  // namespace tarnwick::cli
