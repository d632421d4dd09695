// The command on whole files: --list, qualified names and their fallback, --line and --all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "testing/run_process.h"
#include "testing/sample_chart.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::one_statement_dot;
using testing::run_process;

// TARNWICK_COMMAND has to be defined as a string literal, or this does not compile.
constexpr const char* kCommand = TARNWICK_COMMAND;

constexpr std::string_view kGeo =
    "namespace geo {\n"
    "struct Shape {\n"
    "  double area() const { return w * h; }\n"
    "  int w, h;\n"
    "};\n"
    "double scale(double x) { return x * 2; }\n"
    "double scale(int x) {\n"
    "  if (x > 0) return x;\n"
    "  return -x;\n"
    "}\n"
    "}  // namespace geo\n"
    "int main() { return 0; }\n";

// Takes the arguments by value so that the command itself can be put in front of them. A call that
// names no file gets its source through `input`, which is why messages speak of <stdin>.
testing::ProcessResult run(std::vector<std::string> args, std::string_view input = {}) {
  args.insert(args.begin(), kCommand);
  return run_process(args, input);
}

TEST(CommandHelp, NamesTheWholeFileOptions) {
  const auto result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--line N", "--list FILE...", "--all --output-dir DIR", "--jobs N"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST(CommandList, OneLinePerFunctionWithTabs) {
  testing::TempDir dir;
  const std::string geo = (dir.path() / "geo.cpp").string();
  const std::string empty = (dir.path() / "empty.c").string();
  testing::write_file(geo, kGeo);
  // A prototype has no body, so the file counts as one without functions.
  testing::write_file(empty, "int f(void);\n");
  // Each line is file:line:column, the qualified name and the signature, with tabs between. The
  // scopes appear in the name only: area is geo::Shape::area, but its signature is plain `double
  // area() const`. Its column is 3 because of the two blanks of indentation.
  const std::string expected = geo + ":3:3\tgeo::Shape::area\tdouble area() const\n" + geo +
                               ":6:1\tgeo::scale\tdouble scale(double x)\n" + geo +
                               ":7:1\tgeo::scale\tdouble scale(int x)\n" + geo +
                               ":12:1\tmain\tint main()\n";
  const auto listed = run({"--list", geo});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, expected);
  EXPECT_EQ(listed.err, "");

  // A file without functions fails, after the others were listed.
  const auto with_empty = run({"--list", empty, geo});
  // The file without functions comes first, so the unchanged listing shows that the command went
  // on to the next file after the failure.
  EXPECT_EQ(with_empty.status, 1);
  EXPECT_EQ(with_empty.out, expected);
  EXPECT_EQ(with_empty.err, empty + ": error: no function definition found\n");

  // The é takes two bytes but is one character: eight characters precede `int`, so the column is
  // 9, where counting bytes would give 10.
  const auto from_input = run({"--list"}, "/* \xC3\xA9 */ int f() {}\n");
  EXPECT_EQ(from_input.status, 0);
  EXPECT_EQ(from_input.out, "<stdin>:1:9\tf\tint f()\n");  // columns count characters
}

// Without --function the command looks for main, so the cases with no arguments test that default.
// Several sources hold something that stops the library's lookup or that it passes over, and the
// expected chart shows that the function is found all the same.
TEST(CommandFunction, QualifiedNamesAndTheFallback) {
  struct Case {
    std::string_view what;
    std::vector<std::string> args;
    std::string_view source;
    std::string out;
  };
  const std::string area = one_statement_dot("return w * h;");
  const Case cases[] = {
      {"the last part of a qualified name", {"--function", "Shape::area"}, kGeo, area},
      {"the whole qualified name", {"--function", "geo::Shape::area"}, kGeo, area},
      {"the whole name, from the global scope", {"--function", "::geo::Shape::area"}, kGeo, area},
      {"a plain name the lookup finds keeps today's chart",
       {"--function", "scale"},
       kGeo,
       one_statement_dot("return x * 2;")},
      {"a member the lookup cannot find, by its plain name",
       {"--function", "area"},
       "struct S { int area() { return 1; } };\nint main() { return 0; }\n",
       one_statement_dot("return 1;")},
      {"main after a member without a body, which ends the lookup",
       {},
       "struct P {\n  P() = default;\n  int x;\n};\nint main() { return 0; }\n",
       one_statement_dot("return 0;")},
      {"main after another function in the same preprocessor block, which the lookup passes "
       "over",
       {},
       "#ifdef X\nint f() { return 1; }\nint main() { return 0; }\n#endif\n",
       one_statement_dot("return 0;")},
      {"a name after a deleted member",
       {"--function", "f"},
       "struct P { P(const P&) = delete; };\nint f() { return 1; }\n",
       one_statement_dot("return 1;")},
      {"an operator written with a blank, named without one",
       {"--function", "V::operator+="},
       "struct V { V& operator += (V o) { x++; } };\n",
       one_statement_dot("x++;")},
      {"template arguments may be left out",
       {"--function", "Vec::push"},
       "template <class T> void Vec<T>::push(T v) { v++; }\n",
       one_statement_dot("v++;")},
  };
  for (const Case& c : cases) {
    const auto result = run(c.args, c.source);
    // Standard error is shown on failure but not compared: the plain name `scale` succeeds and
    // still prints a note about its two overloads, which the next test checks.
    EXPECT_EQ(result.status, 0) << c.what << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.what;
  }
}

// A name that names several functions (overloads, same-named methods) charts one as before and
// says where the others are, so that none is lost without a word.
TEST(CommandFunction, ANameOfSeveralFunctionsSaysSo) {
  // One method per line, so that the line numbers in the note tell the two classes apart.
  constexpr std::string_view kMethods =
      "struct S { int area() { return 1; } };\nstruct T { int area() { return 2; } };\n";
  const struct {
    std::string_view what;
    std::string name;
    std::string_view source;
    std::string out, err;
  } cases[] = {
      {"overloads, by the library's lookup", "scale", kGeo, one_statement_dot("return x * 2;"),
       "<stdin>: note: 'scale' names 2 functions (lines 6, 7); --line N charts the one at line "
       "N\n"},
      {"overloads, by a qualified name", "geo::scale", kGeo, one_statement_dot("return x * 2;"),
       "<stdin>: note: 'geo::scale' names 2 functions (lines 6, 7); --line N charts the one at "
       "line N\n"},
      {"methods of two classes, by the fallback", "area", kMethods, one_statement_dot("return 1;"),
       "<stdin>: note: 'area' names 2 functions (lines 1, 2); --line N charts the one at line N\n"},
      {"a qualified name picks one of them", "T::area", kMethods, one_statement_dot("return 2;"),
       ""},
      {"operators, written with a blank or without", "operator+",
       "int operator+(A a) { return 1; }\nint operator +(B b) { return 2; }\n",
       one_statement_dot("return 1;"),
       "<stdin>: note: 'operator+' names 2 functions (lines 1, 2); --line N charts the one at line "
       "N\n"},
      {"destructors", "S::~S", "S::~S() { a(); }\nT::~T() { b(); }\nS::~S(int) { c(); }\n",
       one_statement_dot("a();"),
       "<stdin>: note: 'S::~S' names 2 functions (lines 1, 3); --line N charts the one at line "
       "N\n"},
      {"one function of that name", "main", kGeo, one_statement_dot("return 0;"), ""},
  };
  for (const auto& c : cases) {
    const auto result = run({"--function", c.name}, c.source);
    EXPECT_EQ(result.status, 0) << c.what;
    // The chart is that of the first function listed in the note, and the note goes to standard
    // error, so redirected output holds nothing but the chart.
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
}

TEST(CommandFunction, NamesThatNameNothing) {
  std::string many;
  // Twelve functions, task0 to task11, are too many for the note to name them all, while the three
  // names in kGeo are few enough.
  for (int i = 0; i < 12; ++i) many += "int task" + std::to_string(i) + "() { return 0; }\n";
  struct Case {
    std::string_view what;
    std::string name;
    std::string source;
    std::string err;
  };
  // The report of a name that names nothing, then the notes on what the file defines.
  auto headline = [](std::string_view name) {
    // Both lines come with every failed name, so a case adds only the note that differs.
    return "<stdin>: error: no function '" + std::string(name) +
           "' defined in the source\n"
           "<stdin>: note: the chart is drawn for a function defined with its body\n";
  };
  // In kGeo the overloaded geo::scale is named once, although it has two definitions. Among the
  // twelve, `tsak1` brings up task1 but not task10 or task11, and `render` resembles none of them,
  // so the note gives the count and points to --list instead.
  const Case cases[] = {
      {"a few functions are all named", "aera", std::string(kGeo),
       headline("aera") +
           "<stdin>: note: the functions it defines are geo::Shape::area, geo::scale, main\n"},
      {"among many, the closest names", "tsak1", many,
       headline("tsak1") + "<stdin>: note: the closest names are task1\n"},
      {"among many, none close", "render", many,
       headline("render") +
           "<stdin>: note: it defines 12 functions; 'tarnwick --list <stdin>' lists them\n"},
      {"a qualified name whose scope does not match", "Circle::area", std::string(kGeo),
       headline("Circle::area") +
           "<stdin>: note: the functions it defines are geo::Shape::area, geo::scale, main\n"},
      {"nothing defined", "f", "int f();\n",
       headline("f") + "<stdin>: note: it defines no function\n"},
      {"a member without a body, which ends the lookup", "f",
       "struct P { P() = default; int g() { return 1; } };\n",
       headline("f") + "<stdin>: note: the functions it defines are P::g\n"},
  };
  for (const Case& c : cases) {
    const auto result = run({"--function", c.name}, c.source);
    EXPECT_EQ(result.status, 1) << c.what;
    // Nothing may reach standard output on failure, or a redirection would leave text that is no
    // chart.
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
  }
  // main, charted without --function, is said to be missing in the same words.
  const auto no_main = run({}, "struct P { P(const P&) = delete; };\n");
  EXPECT_EQ(no_main.status, 1);
  // The comparison is exact, so the note `it defines no function`, which a name given with
  // --function gets, must not follow here.
  EXPECT_EQ(no_main.err, headline("main"));
}

TEST(CommandLine, ChartsTheInnermostDefinitionHoldingTheLine) {
  constexpr std::string_view source =
      "int first() { return 1; }\n"
      "void outer() {\n"
      "  struct Local {\n"
      "    int inner() { return 2; }\n"
      "  };\n"
      "  x++;\n"
      "}\n"
      "\n"
      "int last() { return 3; }\n";
  const std::pair<std::string, std::string> cases[] = {
      {"1", one_statement_dot("return 1;")},
      {"4", one_statement_dot("return 2;")},
      {"6", one_statement_dot("x++;")},
      {"9", one_statement_dot("return 3;")},
  };
  for (const auto& [line, out] : cases) {
    const auto result = run({"--line", line}, source);
    EXPECT_EQ(result.status, 0) << line << "\n" << result.err;
    EXPECT_EQ(result.out, out) << line;
  }
  // This also covers the form with an equals sign. The option is well formed and only the source
  // has nothing on that line, so the status is 1 and not the 2 of a usage error.
  const auto between = run({"--line=8"}, source);
  EXPECT_EQ(between.status, 1);
  EXPECT_EQ(between.out, "");
  // The line asked for appears in the position as well. The note gives each function its line or
  // range of lines, so the user can pick a number that works.
  EXPECT_EQ(between.err,
            "<stdin>:8: error: no function definition holds line 8\n"
            "<stdin>: note: the functions it defines are first (line 1), outer (lines 2-7), "
            "outer()::Local::inner (line 4), last (line 9)\n");

  const std::string usage_hint = "Try 'tarnwick --help' for more information.\n";
  // These combinations are wrong whatever the source holds, so they end with status 2 and the hint
  // to --help.
  const std::pair<std::vector<std::string>, std::string> usage_errors[] = {
      {{"--line", "0"}, "option '--line' needs a line number N (1 or more)"},
      {{"--line", "4", "--function", "f"}, "options '--function' and '--line' exclude each other"},
      {{"--list", "--line", "4"}, "option '--line' does not go with '--list'"},
      {{"--all", "a.c"}, "option '--all' needs '--output-dir DIR'"},
      {{"--output-dir", "out", "a.c"}, "option '--output-dir' needs '--all'"},
      {{"--all", "--list", "a.c"}, "options '--list' and '--all' exclude each other"},
      {{"--list", "--tikz", "a.c"}, "option '--tikz' does not go with '--list'"},
      {{"--all", "--output-dir", "out", "--verbose", "a.c"},
       "option '--verbose' does not go with '--all'"},
  };
  for (const auto& [args, message] : usage_errors) {
    const auto result = run(args);
    EXPECT_EQ(result.status, 2) << message;
    // The test creates no a.c, and the message must match in full, so the options have to be
    // judged before a missing file is reported.
    EXPECT_EQ(result.err, "tarnwick: " + message + "\n" + usage_hint);
  }
}

// The files in `dir`, each with its content.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  // The map sorts by name, because directory_iterator yields entries in no specified order. The
  // iterator does not descend into subfolders, and it throws if the folder is missing.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = testing::read_file(entry.path());
  return files;
}

TEST(CommandAll, EveryFunctionIntoItsOwnFile) {
  testing::TempDir dir;
  const std::string geo = (dir.path() / "geo.cpp").string();
  const std::string ops = (dir.path() / "ops.cpp").string();
  testing::write_file(geo, kGeo);
  // The second file brings what the first lacks: a name with a character that gets escaped,
  // another main, a function that cannot be charted and an unnamed namespace.
  testing::write_file(ops,
                      "struct V { bool operator<(V o) const { return true; } };\n"
                      "int main() { return 1; }\n"
                      "void broken() { break; }\n"
                      "namespace { int helper() { return 2; } }\n");
  // Neither folder exists yet, so the command has to make both levels.
  const fs::path out = dir.path() / "charts" / "dot";
  // With three jobs the functions may finish in any order, yet the names and messages checked
  // below must not depend on it.
  const auto result = run({"--all", "--output-dir", out.string(), "--jobs", "3", geo, ops});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // The sources define eight functions, four in each: seven are charted and broken fails without
  // stopping the others.
  EXPECT_EQ(
      result.err,
      ops + ":3:1: error: cannot chart 'broken': break statement not within a loop or switch\n" +
          "charted 7 functions in 2 files, 1 failed\n");
  const std::map<std::string, std::string> files = files_in(out);
  std::set<std::string> names;
  for (const auto& [name, text] : files) names.insert(name);
  // Scopes are joined with dots, and characters such as <, parentheses and blanks become percent
  // escapes. A name already taken gets -2 in source order, across files too: the main of ops.cpp,
  // given second, is main-2. The set must match exactly, so broken may leave no file.
  EXPECT_EQ(names, (std::set<std::string>{"geo.Shape.area.dot", "geo.scale.dot", "geo.scale-2.dot",
                                          "main.dot", "main-2.dot", "V.operator%3C.dot",
                                          "%28anonymous%20namespace%29.helper.dot"}));
  // Each file holds the chart the function gets alone.
  const std::pair<std::string, std::vector<std::string>> alone[] = {
      {"geo.scale.dot", {"--line", "6", geo}},
      {"geo.scale-2.dot", {"--line", "8", geo}},
      {"main.dot", {geo}},
      {"main-2.dot", {ops}},
      {"V.operator%3C.dot", {"--line", "1", ops}}};
  for (const auto& [name, args] : alone) EXPECT_EQ(files.at(name), run(args).out) << name;

  // A folder that takes no file (not even root may make one in /proc) is said once, and
  // nothing is charted.
  const auto refused = run({"--all", "--output-dir", "/proc", geo, ops});
  EXPECT_EQ(refused.status, 1);
  // Only the start is compared, as the reason after the colon is left open.
  EXPECT_TRUE(refused.err.starts_with("tarnwick: cannot write in the folder /proc: "))
      << refused.err;
  // A single line break means one report for the folder, not one for each of the eight functions.
  EXPECT_EQ(std::ranges::count(refused.err, '\n'), 1) << refused.err;

  // All good: exit 0; TikZ documents are .tex files.
  const fs::path tex = dir.path() / "tex";
  const auto tikz = run({"--all", "--tikz", "--output-dir", tex.string(), geo});
  EXPECT_EQ(tikz.status, 0);
  // Both overloads of scale count, so kGeo gives four charts.
  EXPECT_EQ(tikz.err, "charted 4 functions in 1 file, 0 failed\n");
  const std::map<std::string, std::string> documents = files_in(tex);
  EXPECT_EQ(documents.size(), 4u);
  EXPECT_EQ(documents.at("geo.scale-2.tex"), run({"--tikz", "--line", "7", geo}).out);
}

}  // namespace
}  // namespace tarnwick
