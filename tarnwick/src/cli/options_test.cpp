#include "cli/options.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarnwick::cli
