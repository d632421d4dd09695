#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <filesystem>
#include <string_view>
#include <vector>

#include "files/atomic_write.h"

namespace tarnwick::cli {

const char* const kUsage =
    "Usage: tarnwick [--function NAME] [--tikz | --mermaid | --svg | --png | --pdf] [--polyline]\n"
    "                [--all-statements] [-o FILE] [--scale N] [--verbose] [FILE]\n"
    "       tarnwick --line N [--tikz | --mermaid | --svg | --png | --pdf] [--polyline]\n"
    "                [--all-statements] [-o FILE] [--scale N] [--verbose] [FILE]\n"
    "       tarnwick --list FILE...\n"
    "       tarnwick --all --output-dir DIR [--jobs N] [--tikz | --mermaid | --svg | --png |\n"
    "                --pdf] [--scale N] [--polyline] [--all-statements] FILE...\n"
    "Writes the flowchart of a C or C++ function defined in FILE (standard input when FILE is\n"
    "absent or -) to standard output, as Graphviz DOT text, as a LaTeX/TikZ document or as a\n"
    "Mermaid flowchart; or, with -o, a text or a picture to a file.\n"
    "\n"
    "  --function NAME  chart the function NAME (default: main); a qualified name such as\n"
    "                   Shape::area or geo::Shape::area picks among same-named functions\n"
    "  --line N         chart the function whose definition holds line N\n"
    "  --tikz           write a standalone LaTeX document drawn with TikZ (compile it with\n"
    "                   lualatex) instead of DOT text\n"
    "  --mermaid        write a Mermaid flowchart (Markdown renders it) instead of DOT text\n"
    "  --svg, --png, --pdf\n"
    "                   write the picture, laid out and drawn with Graphviz, instead of DOT\n"
    "                   text (with -o, the extension says it already)\n"
    "  --polyline       ask Graphviz for polyline edges instead of curved splines\n"
    "  --all-statements also chart range-based for loops, try/catch, throw, co_return,\n"
    "                   co_yield, attributed statements, using, typedef, static_assert and\n"
    "                   preprocessor conditionals (without it, a note on standard error names\n"
    "                   each statement left out)\n"
    "  -o, --output FILE\n"
    "                   write to FILE, replaced whole or left as it was: .dot or .gv for DOT,\n"
    "                   .tex for TikZ, .mmd for Mermaid, or .svg, .png, .pdf for a picture laid\n"
    "                   out and drawn with Graphviz; - is standard output\n"
    "  --scale N        a PNG's resolution, N times 96 pixels per inch (default 2)\n"
    "  --verbose        when the conversion fails, also print tarnwick's own message (for a\n"
    "                   bug report; it may list the whole flow graph)\n"
    "  --list           list the functions of each FILE, one a line:\n"
    "                   FILE:LINE:COLUMN<TAB>qualified name<TAB>signature\n"
    "  --all            chart every function of every FILE into the folder --output-dir DIR,\n"
    "                   one file each (NAME.dot, or NAME.tex, NAME.mmd, NAME.svg, NAME.png,\n"
    "                   NAME.pdf)\n"
    "  --output-dir DIR the folder --all writes to (made when missing)\n"
    "  --jobs N         the threads --all uses (default: one per core)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a conversion fails, a file cannot be read or written,\n"
    "memory runs out, or --list or --all finds no function in a file, 2 on a usage error.\n";

namespace {

// Whether an output file's name is standard output: "-", or /dev/stdout as awk takes it, which
// also writes where standard output goes when that is a file (appended to after ">>").
bool names_standard_output(std::string_view output) {
  return output == "-" || output == "/dev/stdout";
}
constexpr std::string_view kStandardInput = "-";

const char* flag_of(const Options& options) {
  if (options.picture == Picture::Svg) return "'--svg'";
  if (options.picture == Picture::Png) return "'--png'";
  if (options.picture == Picture::Pdf) return "'--pdf'";
  return options.format == Format::Tikz ? "'--tikz'" : "'--mermaid'";
}

// The format an output file's name asks for: its extension names a text format or a picture.
std::expected<void, std::string> apply_output_name(Options& options, bool format_given) {
  // "chart.SVG" is as much a picture as "chart.svg"; the name itself is kept as given.
  std::string extension = std::filesystem::path(*options.output).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  struct Kind {
    std::string_view extension;
    Format format;
    std::optional<Picture> picture;
  };
  static constexpr Kind kKinds[] = {
      {".dot", Format::Dot, std::nullopt},  {".gv", Format::Dot, std::nullopt},
      {".tex", Format::Tikz, std::nullopt}, {".mmd", Format::Mermaid, std::nullopt},
      {".svg", Format::Dot, Picture::Svg},  {".png", Format::Dot, Picture::Png},
      {".pdf", Format::Dot, Picture::Pdf},
  };
  for (const Kind& kind : kKinds) {
    if (kind.extension != extension) continue;
    if (format_given && (kind.format != options.format || kind.picture != options.picture))
      return std::unexpected("output file '" + *options.output + "' does not fit " +
                             flag_of(options));
    options.format = kind.format;
    options.picture = kind.picture;
    return {};
  }
  // A device or a named pipe (/dev/null, /dev/stdout) is written into as standard output is,
  // in the format the options name.
  if (files::written_in_place(*options.output)) return {};
  return std::unexpected("output file '" + *options.output +
                         "' needs one of the extensions .dot, .gv, .tex, .mmd, .svg, .png, .pdf");
}

std::expected<double, std::string> scale_of(std::string_view text) {
  double scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  // Beyond 16 a chart of a few hundred statements already needs gigabytes of pixels.
  if (error != std::errc() || end != text.data() + text.size() || !(scale > 0 && scale <= 16))
    return std::unexpected("option '--scale' needs a number above 0 and at most 16, not '" +
                           std::string(text) + "'");
  return scale;
}

// Whether `arg` is the option `name` that takes a value, alone or as "NAME=VALUE".
bool takes_value(std::string_view arg, std::string_view name) {
  return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// The value `arg`, the option `name`, holds itself: after "NAME=" for a long option, right
// after the letter for a short one ("-oFILE", as getopt reads it); nothing when it stands alone.
std::optional<std::string_view> attached_value(std::string_view arg, std::string_view name) {
  if (arg.size() == name.size()) return std::nullopt;
  return arg.substr(name.size() + (name.starts_with("--") ? 1 : 0));
}

struct LongOption {
  std::string_view name;
  bool takes_value;
};

constexpr LongOption kLongOptions[] = {
    {"--function", true}, {"--line", true},      {"--tikz", false},
    {"--mermaid", false}, {"--svg", false},      {"--png", false},
    {"--pdf", false},     {"--polyline", false}, {"--all-statements", false},
    {"--output", true},   {"--scale", true},     {"--verbose", false},
    {"--list", false},    {"--all", false},      {"--output-dir", true},
    {"--jobs", true},     {"--help", false},     {"--version", false},
};

// The long option `arg` ("--NAME" or "--NAME=VALUE") with NAME written whole, as getopt_long
// takes any beginning of a name that no other name shares ("--func" for "--function"); `arg`
// itself when it names no option; or the usage error.
std::expected<std::string, std::string> spelled_out(std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  if (name == "--") return std::string(arg);
  std::vector<const LongOption*> matches;
  for (const LongOption& option : kLongOptions) {
    if (option.name == name) {
      matches = {&option};
      break;
    }
    if (option.name.starts_with(name)) matches.push_back(&option);
  }
  if (matches.empty()) return std::string(arg);
  if (matches.size() > 1) {
    std::string names;
    for (const LongOption* option : matches)
      names += (names.empty() ? "'" : ", '") + std::string(option->name) + "'";
    return std::unexpected("option '" + std::string(name) + "' is ambiguous: " + names);
  }
  if (!matches[0]->takes_value && name.size() < arg.size())
    return std::unexpected("option '" + std::string(matches[0]->name) + "' takes no value");
  return std::string(matches[0]->name) + std::string(arg.substr(name.size()));
}

std::optional<std::size_t> positive_number(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// The usage error of options that do not go together, or nothing. `chart_options` are the
// options given that shape a chart or a failure's message, in the order given.
std::optional<std::string> conflict(const Options& o,
                                    std::span<const std::string_view> chart_options,
                                    bool output_dir_given, bool jobs_given) {
  using Action = Options::Action;
  if (o.function && o.line) return "options '--function' and '--line' exclude each other";
  if (o.action == Action::List || o.action == Action::All) {
    const std::string mode = o.action == Action::List ? "'--list'" : "'--all'";
    if (o.function) return "option '--function' does not go with " + mode;
    if (o.line) return "option '--line' does not go with " + mode;
    if (o.output && o.action == Action::All && names_standard_output(*o.output))
      return "option '--output -' (standard output) does not go with '--all', which writes a "
             "file for each function into --output-dir";
    // --list writes its one text to standard output, which "-" names.
    if (o.output && !names_standard_output(*o.output))
      return "option '--output' does not go with " + mode;
    // A listing draws no chart; --all tells each failure in one line, without the library's
    // message. Refused rather than ignored, so that no one waits for what never comes.
    for (std::string_view option : chart_options)
      if (o.action == Action::List || option == "--verbose")
        return "option '" + std::string(option) + "' does not go with " + mode;
  }
  if (o.action == Action::All && !output_dir_given)
    return "option '--all' needs '--output-dir DIR'";
  if (o.action != Action::All && output_dir_given) return "option '--output-dir' needs '--all'";
  if (o.action != Action::All && jobs_given) return "option '--jobs' needs '--all'";
  return std::nullopt;
}

}  // namespace

std::expected<Options, std::string> parse_options(std::span<const char* const> args) {
  Options options;
  std::optional<std::string> scale;
  std::vector<std::string> files;
  bool only_files = false;  // after "--"
  bool listing = false, charting_all = false, output_dir_given = false, jobs_given = false;
  std::vector<std::string_view> chart_options;
  // The values given so far, by option: only one value of an option counts, so a second one
  // that differs is refused rather than silently dropped.
  std::vector<std::pair<std::string_view, std::string_view>> given;
  std::optional<std::string> given_twice;
  std::size_t i = 0;
  // The value of the option `name`, held in `arg` (which spells the option `short_name`, when
  // given) or the next argument (i moves on to it); nothing when the arguments end first.
  auto value_of = [&](std::string_view name, std::string_view arg,
                      std::string_view short_name = {}) -> std::optional<std::string_view> {
    std::string_view value;
    if (const auto attached = attached_value(arg, short_name.empty() ? name : short_name))
      value = *attached;
    else if (++i < args.size())
      value = args[i];
    else
      return std::nullopt;
    for (const auto& [option, earlier] : given)
      if (option == name && earlier != value && !given_twice)
        given_twice = "option '" + std::string(name) + "' given twice, as '" +
                      std::string(earlier) + "' and '" + std::string(value) + "'";
    given.emplace_back(name, value);
    return value;
  };
  std::deque<std::string> spelled;  // long options written whole, which `given` may point into
  for (; i < args.size(); ++i) {
    std::string_view arg = args[i];
    const bool is_option = !only_files && arg.size() > 1 && arg[0] == '-';
    if (is_option && arg.starts_with("--") && arg != "--") {
      auto whole = spelled_out(arg);
      if (!whole) return std::unexpected(whole.error());
      arg = spelled.emplace_back(std::move(*whole));
    }
    for (std::string_view option : {"--tikz", "--mermaid", "--svg", "--png", "--pdf", "--polyline",
                                    "--all-statements", "--verbose"})
      if (is_option && arg == option) chart_options.push_back(option);
    if (is_option && takes_value(arg, "--scale")) chart_options.push_back("--scale");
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
      if (options.picture)
        return std::unexpected("options " + std::string(flag_of(options)) + " and '" +
                               std::string(arg) + "' exclude each other");
      options.format = format;
    } else if (is_option && (arg == "--svg" || arg == "--png" || arg == "--pdf")) {
      const Picture picture = arg == "--svg"   ? Picture::Svg
                              : arg == "--png" ? Picture::Png
                                               : Picture::Pdf;
      if (options.format != Format::Dot || (options.picture && options.picture != picture))
        return std::unexpected("options " + std::string(flag_of(options)) + " and '" +
                               std::string(arg) + "' exclude each other");
      options.picture = picture;
    } else if (is_option && arg == "--polyline") {
      options.curly = false;
    } else if (is_option && arg == "--verbose") {
      options.verbose = true;
    } else if (is_option && arg == "--list") {
      listing = true;
    } else if (is_option && arg == "--all") {
      charting_all = true;
    } else if (is_option && takes_value(arg, "--line")) {
      const auto value = value_of("--line", arg);
      options.line = value ? positive_number(*value) : std::nullopt;
      if (!options.line)
        return std::unexpected("option '--line' needs a line number N (1 or more)");
    } else if (is_option && takes_value(arg, "--output-dir")) {
      const auto value = value_of("--output-dir", arg);
      if (!value || value->empty()) return std::unexpected("option '--output-dir' needs a DIR");
      options.output_dir = *value;
      output_dir_given = true;
    } else if (is_option && takes_value(arg, "--jobs")) {
      const auto value = value_of("--jobs", arg);
      const auto jobs = value ? positive_number(*value) : std::nullopt;
      if (!jobs || *jobs > 4096)
        return std::unexpected("option '--jobs' needs a number N (1 to 4096)");
      options.jobs = static_cast<unsigned>(*jobs);
      jobs_given = true;
    } else if (is_option && arg == "--all-statements") {
      options.all_statements = true;
    } else if (is_option && takes_value(arg, "--function")) {
      const auto value = value_of("--function", arg);
      if (!value || value->empty()) return std::unexpected("option '--function' needs a NAME");
      options.function = *value;
    } else if (is_option && (arg.starts_with("-o") || takes_value(arg, "--output"))) {
      const auto value = value_of("--output", arg, arg.starts_with("-o") ? "-o" : "");
      if (!value) return std::unexpected("option '" + std::string(arg) + "' needs a FILE");
      options.output = *value;
    } else if (is_option && takes_value(arg, "--scale")) {
      const auto value = value_of("--scale", arg);
      if (!value) return std::unexpected("option '--scale' needs a number");
      scale = *value;
    } else if (is_option) {
      return std::unexpected("unknown option '" + std::string(arg) + "'");
    } else {
      files.emplace_back(arg);
    }
  }
  if (given_twice) return std::unexpected(*given_twice);
  if (listing && charting_all)
    return std::unexpected("options '--list' and '--all' exclude each other");
  if (options.action == Options::Action::Convert && listing) options.action = Options::Action::List;
  if (options.action == Options::Action::Convert && charting_all)
    options.action = Options::Action::All;
  if (options.action == Options::Action::Convert && files.size() > 1)
    return std::unexpected("more than one FILE: '" + files[0] + "' and '" + files[1] + "'");
  // Read once, standard input is used up: a second reading would find no function in it.
  if (std::ranges::count(files, kStandardInput) > 1)
    return std::unexpected("FILE '-' (standard input) given twice");
  if (auto why = conflict(options, chart_options, output_dir_given, jobs_given))
    return std::unexpected(*why);
  if (!files.empty()) options.files = std::move(files);
  // "-o -" is standard output, where the text goes without -o.
  if (options.output && names_standard_output(*options.output)) options.output.reset();
  const bool format_given = options.format != Format::Dot || options.picture;
  if (options.output) {
    if (auto applied = apply_output_name(options, format_given); !applied)
      return std::unexpected(applied.error());
  }
  // TikZ and Mermaid route their edges themselves; the option would be dropped unseen.
  if (!options.curly && options.format != Format::Dot)
    return std::unexpected(
        "option '--polyline' does not go with " +
        (format_given ? std::string(flag_of(options)) : "output file '" + *options.output + "'"));
  if (scale) {
    if (options.picture != Picture::Png)
      return std::unexpected("option '--scale' applies to a PNG picture only");
    auto value = scale_of(*scale);
    if (!value) return std::unexpected(value.error());
    options.scale = *value;
  }
  return options;
}

}  // namespace tarnwick::cli
