// The `tarnwick` command's notes on the statements its chart leaves out.
#include <gtest/gtest.h>

#include "tarnwick/generate.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

using testing::run_process;
using testing::TempDir;
using testing::write_file;

constexpr const char* kCommand = TARNWICK_COMMAND;

// CR LF line ends and a two-byte character before the statements: columns count characters.
constexpr std::string_view kSource =
    "int main() {\r\n"
    "  s = \"\xc3\xa9\"; for (auto x : v) { if (x) return 1; }\r\n"
    "  // a comment, a blank line and a directive are no statements\r\n"
    "\r\n"
    "#define N 1\r\n"
    "#ifdef DEBUG\r\n"
    "  log();\r\n"
    "#endif\r\n"
    "  return 0;\r\n"
    "}\r\n";

TEST(CommandNotes, OneNotePerLeftOutStatementOnStandardErrorAndTheSameOutput) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kSource);
  auto notes = [](std::string_view name) {
    const std::string n(name);
    return n + ":2:12: note: range-based for loop not charted (--all-statements charts it)\n" + n +
           ":6:1: note: preprocessor conditional not charted (--all-statements charts it)\n";
  };
  const auto from_file = run_process({kCommand, "main.cpp"}, "", dir.path());
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.out, generate(kSource).value());
  EXPECT_EQ(from_file.err, notes("main.cpp"));
  // Standard input is named as in error reports; the notes come with every format.
  const auto tikz = run_process({kCommand, "--tikz"}, kSource);
  EXPECT_EQ(tikz.status, 0);
  EXPECT_EQ(tikz.out, generate(kSource, {.format = Format::Tikz}).value());
  EXPECT_EQ(tikz.err, notes("<stdin>"));
}

TEST(CommandNotes, NoneWhenNothingIsLeftOutOrTheConversionFails) {
  const auto complete = run_process({kCommand}, "int main() { /* c */ return 0; }\n");
  EXPECT_EQ(complete.status, 0);
  EXPECT_EQ(complete.err, "");
  // The unbraced range-for is an error, and the error report is all that is said.
  const auto failed = run_process({kCommand}, "int main() { while (a) for (auto x : v) f(x); }\n");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_TRUE(failed.err.starts_with("<stdin>:1:24: error: ")) << failed.err;
  EXPECT_EQ(failed.err.find("loop not charted"), std::string::npos) << failed.err;
}

TEST(CommandNotes, AllStatementsChartsThemAndLeavesNothingToNote) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kSource);
  const auto all = run_process({kCommand, "--all-statements", "main.cpp"}, "", dir.path());
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, generate(kSource, {.all_statements = true}).value());
  EXPECT_NE(all.out, generate(kSource).value());
  EXPECT_NE(all.out.find("label=\"for (auto x : v)?\""), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("label=\"#ifdef DEBUG?\""), std::string::npos) << all.out;
  EXPECT_EQ(all.err, "");
  // With the other options, in any order; what no option charts is still noted.
  const auto mermaid = run_process({kCommand, "--mermaid", "--all-statements", "--function", "f"},
                                   "void f() { case 1: g(); h(); }\n");
  EXPECT_EQ(mermaid.status, 0);
  EXPECT_EQ(mermaid.out, generate("void f() { case 1: g(); h(); }\n",
                                  {.function = "f", .format = Format::Mermaid})
                             .value());
  EXPECT_EQ(mermaid.err,
            "<stdin>:1:12: note: case label not directly in a switch body not charted\n");
  EXPECT_NE(run_process({kCommand, "--help"}).out.find("  --all-statements "), std::string::npos);
}

// A function picked by line gets the notes and the option too.
TEST(CommandNotes, AFunctionPickedByLineTakesTheOption) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kSource);
  const auto by_line = run_process({kCommand, "--line", "9", "main.cpp"}, "", dir.path());
  EXPECT_EQ(by_line.status, 0);
  EXPECT_EQ(by_line.out, generate(kSource).value());
  EXPECT_NE(by_line.err.find("main.cpp:2:12: note: range-based for loop"), std::string::npos)
      << by_line.err;
  const auto all_by_line =
      run_process({kCommand, "--line", "9", "--all-statements", "main.cpp"}, "", dir.path());
  EXPECT_EQ(all_by_line.status, 0);
  EXPECT_EQ(all_by_line.out, generate(kSource, {.all_statements = true}).value());
  EXPECT_EQ(all_by_line.err, "");
}

// --all notes, function by function in the order of the files and of the functions in them,
// what each chart leaves out; a function that fails gets its error and no notes.
TEST(CommandNotes, AllChartsEveryFunctionWithItsNotes) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kSource);
  constexpr std::string_view kOther =
      "void g() {\n  throw 1;\n}\n"
      "void h() { try { x(); } catch (...) {} break; }\n"
      "void k() { case 1: f(); }\n";
  write_file(dir.path() / "other.cpp", kOther);
  constexpr std::string_view kCase =
      "other.cpp:5:12: note: case label not directly in a switch body not charted\n";
  constexpr std::string_view kFailed =
      "other.cpp:4:1: error: cannot chart 'h': break statement not within a loop or switch\n";
  constexpr std::string_view kSummary = "charted 3 functions in 2 files, 1 failed\n";
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "with the option" : "without the option");
    const std::string out = all ? "with" : "without";
    std::vector<std::string> args = {kCommand, "--all", "--output-dir", out,
                                     "--jobs", "2",     "main.cpp",     "other.cpp"};
    if (all) args.push_back("--all-statements");
    const auto charted = run_process(args, "", dir.path());
    EXPECT_EQ(charted.status, 1);
    const std::string notes =
        all ? std::string(kFailed) + std::string(kCase)
            : "main.cpp:2:12: note: range-based for loop not charted (--all-statements charts "
              "it)\n"
              "main.cpp:6:1: note: preprocessor conditional not charted (--all-statements charts "
              "it)\n"
              "other.cpp:2:3: note: throw statement not charted (--all-statements charts it)\n" +
                  std::string(kFailed) + std::string(kCase);
    EXPECT_EQ(charted.err, notes + std::string(kSummary));
    EXPECT_EQ(testing::read_file(dir.path() / out / "main.dot"),
              generate(kSource, {.all_statements = all}).value());
  }
}

}  // namespace
}  // namespace tarnwick
