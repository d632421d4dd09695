// The `tarnwick` command's warning that the charted function has a syntax error.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tarnwick/generate.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

using testing::run_process;
using testing::TempDir;
using testing::write_file;

constexpr const char* kCommand = TARNWICK_COMMAND;

// CR LF line ends and a two-byte character before the error: columns count characters. The
// throw is left out, and its note comes before the warning.
constexpr std::string_view kBroken =
    "int main() {\r\n"
    "  s = \"\xc3\xa9\"; throw 1;\r\n"
    "  if (a > 1 { f(); }\r\n"
    "  return 0;\r\n"
    "}\r\n";

TEST(CommandSyntaxWarning, AfterTheNotesWithTheChartAsGenerateGivesItAndStatusZero) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kBroken);
  const std::string expected_err =
      "main.cpp:2:12: note: throw statement not charted (--all-statements charts it)\n"
      "main.cpp:3:12: warning: syntax error; the chart shows how the code was read\n";
  const auto from_file = run_process({kCommand, "main.cpp"}, "", dir.path());
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.out, generate(kBroken).value());
  EXPECT_EQ(from_file.err, expected_err);
  // Written to a file, in another format, from standard input.
  const auto to_file =
      run_process({kCommand, "--tikz", "--all-statements", "-o", "main.tex"}, kBroken, dir.path());
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(to_file.err,
            "<stdin>:3:12: warning: syntax error; the chart shows how the code was read\n");
  EXPECT_EQ(testing::read_file(dir.path() / "main.tex"),
            generate(kBroken, {.format = Format::Tikz, .all_statements = true}).value());
}

TEST(CommandSyntaxWarning, NoneForCleanCodeOrErrorsOutsideTheChartedFunction) {
  const std::string_view clean[] = {
      "int main() { return 0; }\n",
      "int f() { if (a > 1 { g(); } }\nint b = ;\nint main() { return 0; }\n",
  };
  for (std::string_view source : clean) {
    SCOPED_TRACE(source);
    const auto run = run_process({kCommand}, source);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generate(source).value());
    EXPECT_EQ(run.err, "");
  }
  // The function picked by name is the one that counts.
  const auto f = run_process({kCommand, "--function", "f"}, clean[1]);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.err, "<stdin>:1:20: warning: syntax error; the chart shows how the code was read\n");
}

// --all warns function by function, each after its own notes.
TEST(CommandSyntaxWarning, AllWarnsForEachBrokenFunction) {
  TempDir dir;
  write_file(dir.path() / "main.cpp", kBroken);
  write_file(dir.path() / "other.cpp",
             "void g() { return; }\nvoid h() {\n  if (a > 1 { g(); }\n  throw 1;\n}\n");
  const auto charted = run_process(
      {kCommand, "--all", "--output-dir", "out", "--jobs", "2", "main.cpp", "other.cpp"}, "",
      dir.path());
  EXPECT_EQ(charted.status, 0);
  EXPECT_EQ(charted.err,
            "main.cpp:2:12: note: throw statement not charted (--all-statements charts it)\n"
            "main.cpp:3:12: warning: syntax error; the chart shows how the code was read\n"
            "other.cpp:4:3: note: throw statement not charted (--all-statements charts it)\n"
            "other.cpp:3:12: warning: syntax error; the chart shows how the code was read\n"
            "charted 3 functions in 2 files, 0 failed\n");
  EXPECT_EQ(testing::read_file(dir.path() / "out" / "main.dot"), generate(kBroken).value());
}

// A chart that fails after a syntax error in the function says where that was: the fault may
// be one the parser's recovery made (a macro such as __try read the loop as something else).
TEST(CommandSyntaxWarning, AFailureAfterASyntaxErrorNotesIt) {
  TempDir dir;
  write_file(dir.path() / "try.cpp",
             "int main() {\n"
             "  if (s) {\n"
             "    __try {\n"
             "      for (;;) { break; }\n"
             "    }\n"
             "    __catch(a) { b(); }\n"
             "  }\n"
             "}\n"
             "int clean() { break; }\n");
  const std::string note =
      "try.cpp:3:5: note: syntax error; the code may have been read otherwise than written\n";
  const auto one = run_process({kCommand, "try.cpp"}, "", dir.path());
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err,
            "try.cpp:4:18: error: break statement not within a loop or switch\n"
            "      for (;;) { break; }\n"
            "                 ^~~~~~\n"
            "try.cpp: note: a break leaves the innermost loop or switch, and this one stands in "
            "none\n" +
                note);
  // A failure in clean code gets no such note.
  const auto clean = run_process({kCommand, "--function", "clean", "try.cpp"}, "", dir.path());
  EXPECT_EQ(clean.status, 1);
  EXPECT_EQ(clean.err.find("syntax error"), std::string::npos) << clean.err;
  const auto all =
      run_process({kCommand, "--all", "--output-dir", "out", "try.cpp"}, "", dir.path());
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.err,
            "try.cpp:1:1: error: cannot chart 'main': break statement not within a loop or "
            "switch\n" +
                note +
                "try.cpp:9:1: error: cannot chart 'clean': break statement not within a loop or "
                "switch\n"
                "charted 1 function in 1 file, 2 failed\n");
}

}  // namespace
}  // namespace tarnwick
