// The `tarnwick` command as a user runs it: options, standard input, exit statuses and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tarnwick/version.h"
#include "testing/run_process.h"
#include "testing/sample_chart.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;
using testing::run_process;

// The build must define TARNWICK_COMMAND as a string literal. The shell lines below wrap it in
// single quotes, so blanks in the path do no harm but a single quote would end the word early.
constexpr const char* kCommand = TARNWICK_COMMAND;

// The expected chart of a main that only returns 0. Cases that expect an extra line after the
// opening `digraph {` build on it with substr(10), as that line is ten characters long with its
// line feed.
const std::string kReturnZeroDot = testing::one_statement_dot("return 0;");

// One run of the command with all that it must leave behind; expect_runs compares both streams
// byte for byte, so a stray warning fails the case.
struct Case {
  // Label printed with a failed check. It is only a view, so it needs text that outlives the case,
  // as the literals here do.
  std::string_view what;
  // The arguments after the command's own name, which expect_runs puts in front.
  std::vector<std::string> args;
  std::string input;
  // The cases expect 0 for a finished run, 1 for a source that cannot be charted and 2 for a wrong
  // command line.
  int status;
  std::string out;
  std::string err;  // compared in full
};

// The checks are EXPECT and not ASSERT, so one run shows status, output and errors together and
// the cases after a failed one still run.
void expect_runs(const Case& c) {
  std::vector<std::string> argv{kCommand};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const auto result = run_process(argv, c.input);
  EXPECT_EQ(result.status, c.status) << c.what;
  EXPECT_EQ(result.out, c.out) << c.what;
  EXPECT_EQ(result.err, c.err) << c.what;
}

TEST(Command, UsageAndStandardInput) {
  // Closes the message of each case with status 2. The cases with status 1 lack it, since there
  // the source is at fault and not the options.
  const std::string usage_hint = "Try 'tarnwick --help' for more information.\n";
  const std::string main_only = "int main() { return 0; }\n";
  // The polyline cases splice an attribute line in after `digraph {\n`: substr(10) drops those ten
  // characters from the plain chart and the literal puts them back with the attribute behind. A
  // repeated option is refused only when its values differ: `--function f --function=g` fails,
  // while `main` given twice passes. Messages use the long name, so `-o a.dot` is reported as
  // '--output', and an empty NAME counts as none.
  const Case cases[] = {
      {"version", {"--version"}, "", 0, "tarnwick " + std::string(kVersion) + "\n", ""},
      {"standard input when FILE is absent", {}, main_only, 0, kReturnZeroDot, ""},
      {"standard input named -", {"-"}, main_only, 0, kReturnZeroDot, ""},
      {"polyline edges",
       {"--polyline"},
       main_only,
       0,
       "digraph {\ngraph [splines=polyline];\n" + kReturnZeroDot.substr(10),
       ""},
      {"another function",
       {"--function", "twice"},
       "int twice(int v) { return 2 * v; }\nint main() { return 0; }\n",
       0,
       testing::one_statement_dot("return 2 * v;"),
       ""},
      {"mermaid",
       {"--mermaid"},
       main_only,
       0,
       "flowchart TD\nD0(\"begin\")\nD1(\"end\")\nD4[\"return 0;\"]\nD4 --> D1\nD0 --> D4\n",
       ""},
      {"polyline edges with a format Graphviz does not draw",
       {"--tikz", "--polyline"},
       main_only,
       2,
       "",
       "tarnwick: option '--polyline' does not go with '--tikz'\n" + usage_hint},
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
      {"function with an empty name",
       {"--function", ""},
       main_only,
       2,
       "",
       "tarnwick: option '--function' needs a NAME\n" + usage_hint},
      {"function= with an empty name",
       {"--function="},
       main_only,
       2,
       "",
       "tarnwick: option '--function' needs a NAME\n" + usage_hint},
      {"a function named twice",
       {"--function", "f", "--function=g"},
       main_only,
       2,
       "",
       "tarnwick: option '--function' given twice, as 'f' and 'g'\n" + usage_hint},
      {"two output files",
       {"-o", "a.dot", "--output", "b.dot"},
       main_only,
       2,
       "",
       "tarnwick: option '--output' given twice, as 'a.dot' and 'b.dot'\n" + usage_hint},
      {"two lines",
       {"--line=1", "--line", "2"},
       main_only,
       2,
       "",
       "tarnwick: option '--line' given twice, as '1' and '2'\n" + usage_hint},
      {"the same value twice counts once",
       {"--function", "main", "--function=main", "--polyline", "--polyline"},
       main_only,
       0,
       "digraph {\ngraph [splines=polyline];\n" + std::string(kReturnZeroDot.substr(10)),
       ""},
      {"two files",
       {"a.c", "b.c"},
       "",
       2,
       "",
       "tarnwick: more than one FILE: 'a.c' and 'b.c'\n" + usage_hint},
      {"no function",
       {},
       "",
       1,
       "",
       "<stdin>: error: no function 'main' defined in the source\n"
       "<stdin>: note: the chart is drawn for a function defined with its body\n"},
      {"a statement out of place",
       {},
       "int main() {\n  int x = 0;\n  if (x) {\n    break;\n  }\n}\n",
       1,
       "",
       "<stdin>:4:5: error: break statement not within a loop or switch\n    break;\n    ^~~~~~\n"
       "<stdin>: note: a break leaves the innermost loop or switch, and this one stands in none\n"},
  };
  for (const Case& c : cases) expect_runs(c);
}

// Looks for each listed option as a substring and fixes only the start of the usage line, so the
// help text can be reworded freely.
TEST(Command, HelpNamesEveryOption) {
  const auto result = run_process({kCommand, "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: tarnwick [--function NAME] [--tikz | --mermaid"));
  for (const char* option :
       {"--function", "--tikz", "--mermaid", "--svg", "--png", "--pdf", "--polyline", "--output",
        "--scale", "--verbose", "--help", "--version"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  // Help that was asked for is a result, not an error: it goes to standard output with status 0.
  EXPECT_EQ(result.err, "");
}

TEST(Command, FilesAndTheirFailures) {
  testing::TempDir dir;
  const auto source = dir.path() / "loop.cpp";
  testing::write_file(source, "int main() {\n  for (;;) {\n  }\n  continue;\n}\n");
  const auto tikz = run_process({kCommand, "--tikz", source.string()});
  EXPECT_EQ(tikz.status, 1);
  EXPECT_EQ(tikz.err, source.string() +
                          ":4:3: error: continue statement not within a loop\n  continue;\n"
                          "  ^~~~~~~~~\n" +
                          source.string() +
                          ": note: a continue goes on with the innermost loop, and this one "
                          "stands in none (a switch is not a loop)\n");

  // Writes a valid program over the same path. The endless loop does not matter, as the code is
  // charted and not run.
  testing::write_file(source, "int main() { for (;;) x++; }");
  const auto document = run_process({kCommand, "--tikz", source.string()});
  EXPECT_EQ(document.status, 0);
  // The document starts with an empty line before \documentclass, and the check includes it.
  EXPECT_TRUE(document.out.starts_with("\n\\documentclass[tikz,border=10pt]{standalone}\n"));
  // The statement is set verbatim between two dollar signs, which works as delimiter because
  // `x++;` contains none. Only this piece is checked, leaving the layout around it open.
  EXPECT_NE(document.out.find("{ \\spverb$x++;$ };\n"), std::string::npos);

  // Nothing was written under this name, so opening fails. The end of the message is the system's
  // own text for the error, and the usage hint is absent because the command line itself was in
  // order.
  const auto missing = run_process({kCommand, (dir.path() / "missing.c").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tarnwick: cannot open " + (dir.path() / "missing.c").string() +
                             ": No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  // On Linux a directory can be opened for reading and only the read fails, hence "cannot read"
  // here against "cannot open" above.
  const auto folder = run_process({kCommand, dir.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "tarnwick: cannot read " + dir.path().string() + ": Is a directory\n");
}

// Linux's /dev/full refuses each write as if the disk were full. Short output may sit in a buffer
// until it is flushed, so the command must notice a failure there too and not exit with 0.
TEST(Command, OutputThatCannotBeWrittenFails) {
  const std::string message = "tarnwick: cannot write the output: No space left on device\n";
  // Charting, help and version must all report the failure. The options start with a blank because
  // they are appended straight after the closing quote of the command.
  for (const char* args : {"", " --help", " --version"}) {
    // With exec the command takes the shell's place, so the status is its own and the redirection
    // stays in force.
    const auto result =
        run_process({"sh", "-c", std::string("exec '") + kCommand + "'" + args + " > /dev/full"},
                    "int main() { f(); }");
    EXPECT_EQ(result.status, 1) << args;
    EXPECT_EQ(result.err, message) << args;
  }
}

// An endless input ends the run when memory runs out, with a message instead of an abort.
TEST(Command, InputThatExhaustsMemoryFailsCleanly) {
#if defined(__SANITIZE_ADDRESS__)
  // The skip leaves the test at once, so the loop below does not run in such a build.
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
  // Reads the endless input once as a named FILE and once as standard input; the message must name
  // the right one.
  for (const char* input : {"/dev/zero", "- < /dev/zero"}) {
    // The limit counts in KiB, so 400000 is about 390 MiB of address space. It is set in the shell
    // and survives exec; without it the command would go on eating the machine's memory.
    const auto result = run_process(
        {"sh", "-c", std::string("ulimit -v 400000; exec '") + kCommand + "' " + input});
    EXPECT_EQ(result.status, 1) << input;
    // The first character tells the two inputs apart: a dash means standard input.
    EXPECT_EQ(result.err, std::string("tarnwick: cannot read ") +
                              (input[0] == '-' ? "standard input" : "/dev/zero") +
                              ": out of memory\n")
        << input;
  }
}

// Lines and columns count from 1, and columns count characters, not bytes. In the accented case
// the goto is character 18, though byte 23; its mark stands after 19 blanks, not 17, because the
// two Chinese characters fill two terminal cells each. A lone CR and a CR LF pair each end one
// line.
TEST(Command, ErrorsPointAtWhatTheUserWrote) {
  // The byte 0xff occurs nowhere in UTF-8, so it cannot be the start of a character cut short.
  const std::string encoding_note =
      "<stdin>: note: no UTF-8 character starts with 0xff; is the file in another encoding, "
      "such as Latin-1 or Windows-1252?\n";
  const std::string goto_note =
      "<stdin>: note: no charted statement carries the label; statements left out of the chart "
      "(such as throw or try) take their labels with them\n";
  // The NUL case needs the s suffix on its literals: a std::string made from a plain literal would
  // stop at the first NUL and lose the rest of the source.
  const Case cases[] = {
      {"not UTF-8",
       {},
       "int main() { return 0; } // \xff\n",
       1,
       "",
       "<stdin>:1:29: error: invalid UTF-8 byte 0xff\nint main() { return 0; } // \xff\n"
       "                            ^\n" +
           encoding_note},
      {"columns count characters",
       {},
       "int main() {\n  s = \"caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97\"; goto nowhere;\n}\n",
       1,
       "",
       "<stdin>:2:18: error: goto to undefined label 'nowhere'\n"
       "  s = \"caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97\"; goto nowhere;\n"
       "                   ^~~~~~~~~~~~~\n" +
           goto_note},
      {"a byte-order mark takes no column",
       {},
       "\xef\xbb\xbfint main() { goto nowhere; }",
       1,
       "",
       "<stdin>:1:14: error: goto to undefined label 'nowhere'\n"
       "int main() { goto nowhere; }\n"
       "             ^~~~~~~~~~~~~\n" +
           goto_note},
      {"CR-only line ends",
       {},
       "int main() {\r  x();\r  goto done;\r}\r",
       1,
       "",
       "<stdin>:3:3: error: goto to undefined label 'done'\n  goto done;\n  ^~~~~~~~~~\n" +
           goto_note},
      {"a label defined twice",
       {},
       "int main() {\r\n  again: x();\r\n  again: y();\r\n  goto again;\r\n}\r\n",
       1,
       "",
       "<stdin>:3:3: error: label 'again' defined twice\n  again: y();\n  ^~~~~\n"
       "<stdin>:2:3: note: first defined here\n  again: x();\n  ^\n"},
      {"a duplicate case value",
       {},
       "int main() {\n  switch (c) {\n  case 1: x();\n  case 1: y();\n  }\n}\n",
       1,
       "",
       "<stdin>:4:8: error: duplicate case value '1'\n  case 1: y();\n       ^\n"
       "<stdin>:3:8: note: first used here\n  case 1: x();\n       ^\n"},
      {"a NUL in the line",
       {},
       "int main() {\n  s = \"\0\"; break;\n}\n"s,
       1,
       "",
       "<stdin>:2:12: error: break statement not within a loop or switch\n"
       "  s = \"\0\"; break;\n"s
       "           ^~~~~~\n"
       "<stdin>: note: a break leaves the innermost loop or switch, and this one stands in none\n"
       // The grammar reads no NUL in a string.
       "<stdin>:2:8: note: syntax error; the code may have been read otherwise than written\n"},
  };
  for (const Case& c : cases) expect_runs(c);
}

// The graph listing of a failed clean-up is for bug reports: it comes only with --verbose.
TEST(Command, GraphListingOnlyWhenVerbose) {
  // Four lines: the error, the source line, its mark and the note. The count further down relies
  // on this shape.
  const std::string report =
      "<stdin>:1:14: error: goto to undefined label 'nowhere'\n"
      "int main() { goto nowhere; }\n"
      "             ^~~~~~~~~~~~~\n"
      "<stdin>: note: no charted statement carries the label; statements left out of the chart "
      "(such as throw or try) take their labels with them\n";
  const auto quiet = run_process({kCommand}, "int main() { goto nowhere; }");
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.err, report);
  // The same source again: the option may only add its listing after the report, not change the
  // report itself.
  const auto verbose = run_process({kCommand, "--verbose"}, "int main() { goto nowhere; }");
  EXPECT_EQ(verbose.status, 1);
  // In the listing, node 4 stands for the goto: an edge leads to it from 0, but none leaves it, as
  // its label does not exist.
  EXPECT_EQ(verbose.err,
            report +
                "<stdin>: note: tarnwick's message: unexpected outgoing edge: NodeIndex(4), "
                "neighbors: [], graph: digraph {\n"
                "    0 [ label = \"Begin\" ]\n"
                "    1 [ label = \"End\" ]\n"
                "    4 [ label = \"Dummy\" ]\n"
                "    0 -> 4 [ label = \"Normal\" ]\n"
                "}\n");

  // Deep down in a large graph the report stays four lines; the listing has them all.
  std::string deep = "int main() {\n";
  for (int i = 0; i < 2000; ++i) deep += "do {\n";
  deep += "goto nowhere;\n";
  // Closes each loop, so that the unknown label is the only error in the source.
  for (int i = 0; i < 2000; ++i) deep += "} while (c);\n";
  deep += "}\n";
  const auto deep_quiet = run_process({kCommand}, deep);
  EXPECT_EQ(deep_quiet.status, 1);
  // Compares only the start and prints at most 500 bytes on failure, since a listing that slipped
  // in would be huge.
  EXPECT_TRUE(
      deep_quiet.err.starts_with("<stdin>:2002:1: error: goto to undefined label "
                                 "'nowhere'\ngoto nowhere;\n^~~~~~~~~~~~~\n"))
      << deep_quiet.err.substr(0, 500);
  EXPECT_EQ(std::count(deep_quiet.err.begin(), deep_quiet.err.end(), '\n'), 4);
  const auto deep_verbose = run_process({kCommand, "--verbose"}, deep);
  // A lower bound is enough to show that the listing is there in full size, without fixing its
  // exact text.
  EXPECT_GT(std::count(deep_verbose.err.begin(), deep_verbose.err.end(), '\n'), 2000);
}

// Code nested deep and never closed, as a user's half-typed file can be: the parser's error
// recovery must not crash (Debian's tree-sitter 0.20.7 runtime aborted on each of these).
TEST(Command, DeepUnclosedNestingEndsWithoutASignal) {
  struct Deep {
    std::string_view opening;  // repeated after `int main() {`
    // How many times the opening is repeated; nothing closes it again.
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
    // For `<a` this gives one line of 130,000 characters after the `f`; the other openings end in
    // a line feed and so take a line each.
    for (int i = 0; i < depth; ++i) source += opening;
    const auto result = run_process({kCommand}, source);
    // Names the case without its line feed, such as `50000 x while (c) {`. For `<a` find returns
    // npos, and substr then takes the whole text.
    const auto what =
        std::to_string(depth) + " x " + std::string(opening.substr(0, opening.find('\n')));
    // How much the parser recovers is left open: a chart or a reported error will do, provided the
    // output fits the status. Any other status fails the case.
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
