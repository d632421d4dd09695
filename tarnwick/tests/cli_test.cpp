// The `tarnwick` command as a user runs it: options, standard input, exit statuses and reports.
#include <gtest/gtest.h>

#include "tarnwick/version.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

using testing::run_process;

constexpr const char* kCommand = TARNWICK_COMMAND;

constexpr std::string_view kReturnZeroDot =
    "digraph {\n"
    "D0 [shape=box, style=rounded, label=\"begin\"];\n"
    "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
    "D4 [shape=box, label=\"return 0;\"];\n"
    "D4 -> D1;\n"
    "D0 -> D4;\n"
    "}\n";

struct Case {
  std::string_view what;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out;
  std::string err;  // compared in full
};

void expect_runs(const Case& c) {
  std::vector<std::string> argv{kCommand};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const auto result = run_process(argv, c.input);
  EXPECT_EQ(result.status, c.status) << c.what;
  EXPECT_EQ(result.out, c.out) << c.what;
  EXPECT_EQ(result.err, c.err) << c.what;
}

TEST(Command, UsageAndStandardInput) {
  const std::string usage_hint = "Try 'tarnwick --help' for more information.\n";
  const std::string main_only = "int main() { return 0; }\n";
  const Case cases[] = {
      {"version", {"--version"}, "", 0, "tarnwick " + std::string(kVersion) + "\n", ""},
      {"standard input when FILE is absent", {}, main_only, 0, std::string(kReturnZeroDot), ""},
      {"standard input named -", {"-"}, main_only, 0, std::string(kReturnZeroDot), ""},
      {"polyline edges",
       {"--polyline"},
       main_only,
       0,
       "digraph {\ngraph [splines=polyline];\n" + std::string(kReturnZeroDot.substr(10)),
       ""},
      {"another function",
       {"--function", "twice"},
       "int twice(int v) { return 2 * v; }\nint main() { return 0; }\n",
       0,
       "digraph {\n"
       "D0 [shape=box, style=rounded, label=\"begin\"];\n"
       "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
       "D4 [shape=box, label=\"return 2 * v;\"];\n"
       "D4 -> D1;\n"
       "D0 -> D4;\n"
       "}\n",
       ""},
      {"mermaid",
       {"--mermaid"},
       main_only,
       0,
       "flowchart TD\nD0(\"begin\")\nD1(\"end\")\nD4[\"return 0;\"]\nD4 --> D1\nD0 --> D4\n",
       ""},
      {"two formats",
       {"--tikz", "--mermaid"},
       main_only,
       2,
       "",
       "tarnwick: options '--tikz' and '--mermaid' exclude each other\n" + usage_hint},
      {"unknown option",
       {"--bogus"},
       main_only,
       2,
       "",
       "tarnwick: unknown option '--bogus'\n" + usage_hint},
      {"function without a name",
       {"--function"},
       main_only,
       2,
       "",
       "tarnwick: option '--function' needs a NAME\n" + usage_hint},
      {"two files",
       {"a.c", "b.c"},
       "",
       2,
       "",
       "tarnwick: more than one FILE: 'a.c' and 'b.c'\n" + usage_hint},
      {"no function", {}, "", 1, "", "<stdin>: error: target function not found\n"},
      {"not UTF-8",
       {},
       "int main() { return 0; } // \xff\n",
       1,
       "",
       "<stdin>: error: transparent\n"},
      {"a statement out of place",
       {},
       "int main() {\n  int x = 0;\n  if (x) {\n    break;\n  }\n}\n",
       1,
       "",
       "<stdin>:4:5: error: unexpected break\n    break;\n    ^~~~~~\n"},
  };
  for (const Case& c : cases) expect_runs(c);
}

TEST(Command, HelpNamesEveryOption) {
  const auto result = run_process({kCommand, "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: tarnwick [--function NAME] [--tikz | --mermaid]"));
  for (const char* option : {"--function", "--tikz", "--mermaid", "--polyline", "--output",
                             "--scale", "--help", "--version"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  EXPECT_EQ(result.err, "");
}

TEST(Command, FilesAndTheirFailures) {
  testing::TempDir dir;
  const auto source = dir.path() / "loop.cpp";
  testing::write_file(source, "int main() {\n  for (;;) {\n  }\n  continue;\n}\n");
  const auto tikz = run_process({kCommand, "--tikz", "--polyline", source.string()});
  EXPECT_EQ(tikz.status, 1);
  EXPECT_EQ(tikz.err,
            source.string() + ":4:3: error: unexpected continue\n  continue;\n  ^~~~~~~~~\n");

  testing::write_file(source, "int main() { for (;;) x++; }");
  const auto document = run_process({kCommand, "--tikz", source.string()});
  EXPECT_EQ(document.status, 0);
  EXPECT_TRUE(document.out.starts_with("\n\\documentclass[tikz,border=10pt]{standalone}\n"));
  EXPECT_NE(document.out.find("{ \\spverb$x++;$ };\n"), std::string::npos);
  EXPECT_EQ(run_process({kCommand, "--tikz", "--polyline", source.string()}).out, document.out);

  const auto missing = run_process({kCommand, (dir.path() / "missing.c").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tarnwick: cannot open " + (dir.path() / "missing.c").string() +
                             ": No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  const auto folder = run_process({kCommand, dir.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "tarnwick: cannot read " + dir.path().string() + ": Is a directory\n");
}

TEST(Command, OutputThatCannotBeWrittenFails) {
  const auto result = run_process({"sh", "-c", std::string("exec '") + kCommand + "' > /dev/full"},
                                  "int main() { f(); }");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tarnwick: cannot write the output: No space left on device\n");
}

TEST(Command, GraphErrorIsReportedWhole) {
  const auto result = run_process({kCommand}, "int main() { goto nowhere; }");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "<stdin>: error: unexpected outgoing edge: NodeIndex(4), neighbors: [], graph: "
            "digraph {\n"
            "    0 [ label = \"Begin\" ]\n"
            "    1 [ label = \"End\" ]\n"
            "    4 [ label = \"Dummy\" ]\n"
            "    0 -> 4 [ label = \"Normal\" ]\n"
            "}\n");
}

// Code nested deep and never closed, as a user's half-typed file can be: the parser's error
// recovery must not crash (Debian's tree-sitter 0.20.7 runtime aborted on each of these).
TEST(Command, DeepUnclosedNestingEndsWithoutASignal) {
  struct Deep {
    std::string_view opening;  // repeated after `int main() {`
    int depth;
  };
  const Deep cases[] = {
      {"{\n", 65'532},           {"while (c) {\n", 21'800}, {"while (c) {\n", 50'000},
      {"if (a) {\n", 50'000},    {"if (a) {\n", 100'000},   {"for (;;) {\n", 50'000},
      {"for (;;) {\n", 100'000}, {"do {\n", 50'000},        {"do {\n", 100'000},
      {"[&]() {\n", 50'000},     {"[&]() {\n", 100'000},    {"<a", 65'000},
  };
  for (const auto& [opening, depth] : cases) {
    // The last case is one expression, `f<a<a<a...`.
    std::string source = opening == "<a" ? "int main() {\n  f" : "int main() {\n";
    for (int i = 0; i < depth; ++i) source += opening;
    const auto result = run_process({kCommand}, source);
    const auto what =
        std::to_string(depth) + " x " + std::string(opening.substr(0, opening.find('\n')));
    if (result.status == 0)
      EXPECT_TRUE(result.out.starts_with("digraph {\n")) << what;
    else if (result.status == 1)
      EXPECT_NE(result.err.find(": error: "), std::string::npos) << what << ": " << result.err;
    else
      ADD_FAILURE() << what << ": ended with status " << result.status;
  }
}

}  // namespace
}  // namespace tarnwick
