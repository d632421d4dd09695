#include "cli/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::cli {
namespace {

std::expected<Options, std::string> parse(std::vector<std::string> args) {
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return parse_options(argv);
}

std::string outcome(const std::expected<Options, std::string>& options) {
  return options ? "accepted" : options.error();
}

// Each option that shapes a chart, against each mode: where it would change nothing it is a
// usage error naming it (the first given of several), never silently dropped.
TEST(Options, ChartOptionsOnlyWhereTheyShapeSomething) {
  struct Case {
    std::vector<std::string> option;
    std::string one, all, list;  // the outcome when charting one function, with --all, --list
  };
  const std::string ok = "accepted";
  auto refused = [](std::string option, std::string mode) {
    return "option '" + option + "' does not go with '" + mode + "'";
  };
  const Case cases[] = {
      {{"--tikz"}, ok, ok, refused("--tikz", "--list")},
      {{"--mermaid"}, ok, ok, refused("--mermaid", "--list")},
      {{"--svg"}, ok, ok, refused("--svg", "--list")},
      {{"--pdf"}, ok, ok, refused("--pdf", "--list")},
      {{"--png", "--scale", "3"}, ok, ok, refused("--png", "--list")},
      {{"--scale=3", "--png"}, ok, ok, refused("--scale", "--list")},
      {{"--polyline"}, ok, ok, refused("--polyline", "--list")},
      {{"--all-statements"}, ok, ok, refused("--all-statements", "--list")},
      {{"--verbose"}, ok, refused("--verbose", "--all"), refused("--verbose", "--list")},
      {{"--all-statements", "--verbose"},
       ok,
       refused("--verbose", "--all"),
       refused("--all-statements", "--list")},
      // After "--" it is a file's name.
      {{"--", "--tikz"}, "more than one FILE: '--tikz' and 'a.c'", ok, ok},
  };
  for (const auto& [option, one, all, list] : cases) {
    const std::string shown = ::testing::PrintToString(option);
    auto with = [&](std::vector<std::string> before) {
      before.insert(before.end(), option.begin(), option.end());
      before.push_back("a.c");
      return outcome(parse(before));
    };
    EXPECT_EQ(with({}), one) << shown;
    EXPECT_EQ(with({"--all", "--output-dir", "out"}), all) << shown;
    EXPECT_EQ(with({"--list"}), list) << shown;
  }
  // The mode may come last.
  EXPECT_EQ(outcome(parse({"--mermaid", "a.c", "--list"})), refused("--mermaid", "--list"));
  // --list writes to standard output, which "-o -" names.
  EXPECT_EQ(outcome(parse({"--list", "-o", "-", "a.c"})), ok);
}

// Polyline edges are Graphviz's: the option goes with DOT text and pictures, whichever way the
// format is named, and is a usage error where Graphviz draws nothing.
TEST(Options, PolylineOnlyWhereGraphvizDrawsTheEdges) {
  struct Case {
    std::vector<std::string> args;
    std::string outcome;
  };
  const std::string ok = "accepted";
  const Case cases[] = {
      {{"--polyline"}, ok},
      {{"--svg", "--polyline"}, ok},
      {{"--polyline", "--png"}, ok},
      {{"--pdf", "--polyline"}, ok},
      {{"-o", "c.gv", "--polyline"}, ok},
      {{"-o", "c.svg", "--polyline"}, ok},
      {{"--tikz", "--polyline"}, "option '--polyline' does not go with '--tikz'"},
      {{"--polyline", "--mermaid"}, "option '--polyline' does not go with '--mermaid'"},
      {{"--tikz", "-o", "c.tex", "--polyline"}, "option '--polyline' does not go with '--tikz'"},
      {{"--mermaid", "-o", "-", "--polyline"}, "option '--polyline' does not go with '--mermaid'"},
      {{"-o", "c.tex", "--polyline"}, "option '--polyline' does not go with output file 'c.tex'"},
      {{"--polyline", "--output=c.mmd"},
       "option '--polyline' does not go with output file 'c.mmd'"},
      {{"--all", "--output-dir", "out", "--polyline", "--tikz"},
       "option '--polyline' does not go with '--tikz'"},
      {{"--all", "--output-dir", "out", "--mermaid", "--polyline"},
       "option '--polyline' does not go with '--mermaid'"},
  };
  for (const auto& [args, expected] : cases) {
    std::vector<std::string> argv = args;
    argv.push_back("a.c");
    EXPECT_EQ(outcome(parse(argv)), expected) << ::testing::PrintToString(args);
  }
}

// The options accepted with --all reach it.
TEST(Options, AllTakesWhatShapesItsCharts) {
  const auto all = parse({"--all", "--output-dir", "out", "--png", "--scale=3", "--polyline",
                          "--all-statements", "a.c", "b.c"});
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->action, Options::Action::All);
  EXPECT_EQ(all->picture, Picture::Png);
  EXPECT_EQ(all->scale, 3);
  EXPECT_FALSE(all->curly);
  EXPECT_TRUE(all->all_statements);
  EXPECT_EQ(all->files, (std::vector<std::string>{"a.c", "b.c"}));
}

// A value is read as getopt reads it: a short option's in the same word or the next, a long
// one's after "=" or in the next word; "--" ends the options.
TEST(Options, ValuesAsGetoptReadsThem) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> output, function;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {{"-o", "c.svg", "a.c"}, "c.svg", std::nullopt, {"a.c"}},
      {{"-oc.svg", "a.c"}, "c.svg", std::nullopt, {"a.c"}},
      {{"--output=c.svg", "a.c"}, "c.svg", std::nullopt, {"a.c"}},
      {{"--output", "c.svg", "a.c"}, "c.svg", std::nullopt, {"a.c"}},
      // What follows the letter is the value whatever it is, as getopt has it.
      {{"-o=c.svg", "a.c"}, "=c.svg", std::nullopt, {"a.c"}},
      {{"-o-c.svg", "a.c"}, "-c.svg", std::nullopt, {"a.c"}},
      {{"-o", "-c.svg", "a.c"}, "-c.svg", std::nullopt, {"a.c"}},
      {{"-o-", "a.c"}, std::nullopt, std::nullopt, {"a.c"}},
      {{"a.c", "-oc.svg"}, "c.svg", std::nullopt, {"a.c"}},
      {{"-oc.svg", "-oc.svg", "a.c"}, "c.svg", std::nullopt, {"a.c"}},
      {{"--function=f", "-oc.dot"}, "c.dot", "f", {"-"}},
      {{"--function", "--tikz"}, std::nullopt, "--tikz", {"-"}},
      {{"--", "-oc.svg"}, std::nullopt, std::nullopt, {"-oc.svg"}},
      {{"-oc.svg", "--", "-"}, "c.svg", std::nullopt, {"-"}},
  };
  for (const auto& [args, output, function, files] : cases) {
    const std::string shown = ::testing::PrintToString(args);
    const auto options = parse(args);
    ASSERT_TRUE(options) << shown << ": " << options.error();
    EXPECT_EQ(options->output, output) << shown;
    EXPECT_EQ(options->function, function) << shown;
    EXPECT_EQ(options->files, files) << shown;
  }
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"-o"}, "option '-o' needs a FILE"},
      {{"-oa.dot", "-ob.dot"}, "option '--output' given twice, as 'a.dot' and 'b.dot'"},
      {{"-oa.dot", "--output=b.dot"}, "option '--output' given twice, as 'a.dot' and 'b.dot'"},
      {{"-x"}, "unknown option '-x'"},
  };
  for (const auto& [args, message] : refused)
    EXPECT_EQ(outcome(parse(args)), message) << ::testing::PrintToString(args);
}

// A long option may be cut to any beginning no other option shares, as getopt_long allows.
TEST(Options, LongOptionsCutShort) {
  struct Case {
    std::vector<std::string> args;
    std::string outcome;
  };
  const std::string ok = "accepted";
  const Case cases[] = {
      {{"--func", "f"}, ok},
      {{"--func=f"}, ok},
      {{"--all-s"}, ok},
      {{"--poly"}, ok},
      {{"--out", "c.svg"}, "option '--out' is ambiguous: '--output', '--output-dir'"},
      {{"--ver"}, "option '--ver' is ambiguous: '--verbose', '--version'"},
      {{"--al"}, "option '--al' is ambiguous: '--all-statements', '--all'"},
      {{"--tikz=yes"}, "option '--tikz' takes no value"},
      {{"--tik=yes"}, "option '--tikz' takes no value"},
      {{"--func=f", "--function", "g"}, "option '--function' given twice, as 'f' and 'g'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--functions"}, "unknown option '--functions'"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"--", "--func"}, ok},
  };
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(outcome(parse(args)), expected) << ::testing::PrintToString(args);
  // Each reaches its whole option: the same options as when written out.
  const auto cut = parse({"--func", "f", "--poly", "--all-s", "--verb", "--output=c.svg"});
  ASSERT_TRUE(cut) << cut.error();
  EXPECT_EQ(cut->function, "f");
  EXPECT_FALSE(cut->curly);
  EXPECT_TRUE(cut->all_statements);
  EXPECT_TRUE(cut->verbose);
  EXPECT_EQ(cut->output, "c.svg");
  EXPECT_EQ(cut->picture, Picture::Svg);
  const auto list = parse({"--lis", "a.c", "b.c"});
  ASSERT_TRUE(list) << list.error();
  EXPECT_EQ(list->action, Options::Action::List);
  EXPECT_EQ(parse({"--", "--func"})->files, std::vector<std::string>{"--func"});
}

// The extension picks the format whatever its case; the name stays as given.
TEST(Options, OutputExtensionInAnyCase) {
  struct Case {
    std::string name;
    Format format;
    std::optional<Picture> picture;
  };
  const Case cases[] = {
      {"c.SVG", Format::Dot, Picture::Svg},     {"c.Png", Format::Dot, Picture::Png},
      {"c.PDF", Format::Dot, Picture::Pdf},     {"c.Dot", Format::Dot, std::nullopt},
      {"c.GV", Format::Dot, std::nullopt},      {"c.TEX", Format::Tikz, std::nullopt},
      {"c.MMD", Format::Mermaid, std::nullopt}, {"DIR.SVG/c.tEx", Format::Tikz, std::nullopt},
  };
  for (const auto& [name, format, picture] : cases) {
    const auto options = parse({"-o", name});
    ASSERT_TRUE(options) << name << ": " << options.error();
    EXPECT_EQ(options->output, name);
    EXPECT_EQ(options->format, format) << name;
    EXPECT_EQ(options->picture, picture) << name;
  }
  EXPECT_EQ(outcome(parse({"--tikz", "-o", "c.TEX"})), "accepted");
  EXPECT_EQ(outcome(parse({"--mermaid", "-o", "c.TEX"})),
            "output file 'c.TEX' does not fit '--mermaid'");
  EXPECT_EQ(outcome(parse({"-o", "c.TXT"})),
            "output file 'c.TXT' needs one of the extensions .dot, .gv, .tex, .mmd, .svg, .png, "
            ".pdf");
}

// A device or a named pipe needs no extension: it takes the format of the options, as standard
// output does; /dev/stdout is standard output itself.
TEST(Options, DevicesTakeTheFormatOfTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> output;
    Format format;
    std::optional<Picture> picture;
  };
  const Case cases[] = {
      {{"-o", "/dev/null"}, "/dev/null", Format::Dot, std::nullopt},
      {{"--svg", "-o/dev/null"}, "/dev/null", Format::Dot, Picture::Svg},
      {{"--output=/dev/null", "--tikz"}, "/dev/null", Format::Tikz, std::nullopt},
      {{"-o", "/dev/stdout"}, std::nullopt, Format::Dot, std::nullopt},
      {{"--png", "-o", "/dev/stdout"}, std::nullopt, Format::Dot, Picture::Png},
      {{"--list", "-o", "/dev/stdout"}, std::nullopt, Format::Dot, std::nullopt},
  };
  for (const auto& [args, output, format, picture] : cases) {
    const std::string shown = ::testing::PrintToString(args);
    const auto options = parse(args);
    ASSERT_TRUE(options) << shown << ": " << options.error();
    EXPECT_EQ(options->output, output) << shown;
    EXPECT_EQ(options->format, format) << shown;
    EXPECT_EQ(options->picture, picture) << shown;
  }
  // A folder is no device.
  EXPECT_EQ(outcome(parse({"-o", "/tmp"})),
            "output file '/tmp' needs one of the extensions .dot, .gv, .tex, .mmd, .svg, .png, "
            ".pdf");
  EXPECT_EQ(outcome(parse({"--all", "--output-dir", "out", "-o", "/dev/stdout"})),
            "option '--output -' (standard output) does not go with '--all', which writes a "
            "file for each function into --output-dir");
}

// Standard input is read once: named twice as a FILE, the second reading would find it empty.
TEST(Options, StandardInputNamedOnce) {
  const std::string twice = "FILE '-' (standard input) given twice";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--list", "-", "-"}, twice},
      {{"--list", "-", "a.c", "--", "-"}, twice},
      {{"--all", "--output-dir", "out", "-", "a.c", "-"}, twice},
      {{"--list", "-", "a.c", "a.c"}, "accepted"},
      {{"--list", "./-", "-"}, "accepted"},
      {{"-", "-"}, "more than one FILE: '-' and '-'"},
  };
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(outcome(parse(args)), expected) << ::testing::PrintToString(args);
}

}  // namespace
}  // namespace tarnwick::cli
