// The command where Unix users have expectations: "-" for standard output, files that hold no
// function, an output that is the input, line ends of other systems, sizes out of reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/run_process.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_process;
using testing::write_file;

constexpr const char* kCommand = TARNWICK_COMMAND;
const std::string kUsageHint = "Try 'tarnwick --help' for more information.\n";

constexpr std::string_view kProgram =
    "int main() {\n"
    "  f(a,\n"
    "    b);\n"
    "  if (x)\n"
    "    return 1;\n"
    "  return 0;\n"
    "}\n";

testing::ProcessResult tarnwick(std::vector<std::string> args, std::string_view input = {},
                                const fs::path& dir = {}) {
  args.insert(args.begin(), kCommand);
  return run_process(args, input, dir);
}

// `-o -` is standard output, as `-` for FILE is standard input: the same bytes as without it;
// so is `-o /dev/stdout`, also when standard output is a file.
TEST(CommandConventions, DashAsOutputIsStandardOutput) {
  const std::vector<std::vector<std::string>> formats = {
      {}, {"--tikz"}, {"--mermaid"}, {"--polyline"}, {"--svg"}, {"--png", "--scale", "1"}};
  for (const auto& format : formats) {
    const std::string what = format.empty() ? "DOT" : format[0];
    const auto plain = tarnwick(format, kProgram);
    ASSERT_EQ(plain.status, 0) << what << plain.err;
    for (const auto& [dash, name] :
         {std::pair{"-o", "-"}, {"--output", "-"}, {"-o", "/dev/stdout"}}) {
      auto args = format;
      args.insert(args.end(), {dash, name});
      const auto dashed = tarnwick(args, kProgram);
      EXPECT_EQ(dashed.status, 0) << what << " " << name << dashed.err;
      EXPECT_EQ(dashed.out, plain.out) << what << " " << name;
      EXPECT_EQ(dashed.err, "") << what << " " << name;
    }
    auto joined = format;
    joined.insert(joined.end(), {"--output=-", "-"});
    EXPECT_EQ(tarnwick(joined, kProgram).out, plain.out) << what;
  }
  // --list writes to standard output anyway; --all writes one file per function.
  EXPECT_EQ(tarnwick({"--list", "-o", "-"}, kProgram).out, "<stdin>:1:1\tmain\tint main()\n");
  testing::TempDir dir;
  const auto all = tarnwick({"--all", "--output-dir", dir.path().string(), "-o", "-"}, kProgram);
  EXPECT_EQ(all.status, 2);
  EXPECT_EQ(all.err,
            "tarnwick: option '--output -' (standard output) does not go with '--all', which "
            "writes a file for each function into --output-dir\n" +
                kUsageHint);
  // A device or a pipe, without an extension, takes the format the options name.
  const auto discarded = tarnwick({"--svg", "-o", "/dev/null"}, kProgram);
  EXPECT_EQ(discarded.status, 0) << discarded.err;
  EXPECT_EQ(discarded.out + discarded.err, "");
  const auto piped =
      run_process({"sh", "-c", "\"$0\" --mermaid -o /dev/fd/1 | cat", kCommand}, kProgram);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, tarnwick({"--mermaid"}, kProgram).out);
  // A file really named "-" is still within reach.
  const auto named = tarnwick({"-o", "./-.dot"}, kProgram, dir.path());
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(read_file(dir.path() / "-.dot"), tarnwick({}, kProgram).out);
}

// Standard input, used up by its first reading, named twice is a usage error before anything
// is read or made; a file named twice is read twice, as cat reads it.
TEST(CommandConventions, StandardInputNamedTwiceIsAUsageError) {
  testing::TempDir dir;
  const fs::path out = dir.path() / "charts";
  const std::string message = "tarnwick: FILE '-' (standard input) given twice\n" + kUsageHint;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--list", "-", "-"},
        {"--all", "--output-dir", out.string(), "-", "--", "-"}}) {
    const auto twice = tarnwick(args, kProgram);
    EXPECT_EQ(twice.status, 2) << args[0];
    EXPECT_EQ(twice.out, "") << args[0];
    EXPECT_EQ(twice.err, message) << args[0];
  }
  EXPECT_FALSE(fs::exists(out));
  write_file(dir.path() / "prog.c", kProgram);
  const auto repeated = tarnwick({"--list", "prog.c", "-", "prog.c"}, kProgram, dir.path());
  EXPECT_EQ(repeated.status, 0) << repeated.err;
  EXPECT_EQ(repeated.out,
            "prog.c:1:1\tmain\tint main()\n<stdin>:1:1\tmain\tint main()\n"
            "prog.c:1:1\tmain\tint main()\n");
}

// --list and --all treat a file that defines no function alike: an error that names the file,
// the other files done all the same, exit status 1.
TEST(CommandConventions, AFileWithoutFunctionsFailsListAndAll) {
  testing::TempDir dir;
  const std::string prog = (dir.path() / "prog.cpp").string();
  write_file(prog, kProgram);
  struct Empty {
    std::string_view what, text;
  };
  const Empty empties[] = {{"empty", ""}, {"declarations only", "int f(void);\nint x;\n"}};
  for (const Empty& empty : empties) {
    const std::string file = (dir.path() / "empty.h").string();
    write_file(file, empty.text);
    const std::string error = file + ": error: no function definition found\n";

    const auto listed = tarnwick({"--list", file, prog});
    EXPECT_EQ(listed.status, 1) << empty.what;
    EXPECT_EQ(listed.out, prog + ":1:1\tmain\tint main()\n") << empty.what;
    EXPECT_EQ(listed.err, error) << empty.what;

    const fs::path out = dir.path() / "charts";
    const auto all = tarnwick({"--all", "--output-dir", out.string(), file, prog});
    EXPECT_EQ(all.status, 1) << empty.what;
    EXPECT_EQ(all.err, error +
                           "charted 1 function in 2 files, 0 failed, 1 file without any "
                           "function\n")
        << empty.what;
    EXPECT_EQ(read_file(out / "main.dot"), tarnwick({prog}).out) << empty.what;

    const auto alone = tarnwick({"--all", "--output-dir", out.string()}, empty.text);
    EXPECT_EQ(alone.status, 1) << empty.what;
    EXPECT_EQ(alone.err,
              "<stdin>: error: no function definition found\n"
              "charted 0 functions in 1 file, 0 failed, 1 file without any "
              "function\n")
        << empty.what;
  }
}

// However the output's name reaches the source (a symbolic link, a hard link, the very name, or
// standard input read from it), the source is never replaced: nothing is written, and the error
// says why.
TEST(CommandConventions, TheOutputIsNeverTheInput) {
  testing::TempDir dir;
  const fs::path source = dir.path() / "prog.gv";  // a name that is also an output's
  write_file(source, kProgram);
  fs::create_symlink(source, dir.path() / "link.dot");
  fs::create_hard_link(source, dir.path() / "hard.svg");
  struct Case {
    std::string_view what;
    std::vector<std::string> args;
    std::string output;  // as the error names it
  };
  const Case cases[] = {
      {"the same name", {"-o", source.string(), source.string()}, source.string()},
      {"a symbolic link", {"--tikz", "-o", "link.tex", "prog.gv"}, "link.tex"},
      {"a symbolic link", {"-o", "link.dot", "prog.gv"}, "link.dot"},
      {"a hard link", {"-o", "hard.svg", source.string()}, "hard.svg"},
      {"a path through the folder",
       {"-o", "../" + dir.path().filename().string() + "/prog.gv", "prog.gv"},
       "../" + dir.path().filename().string() + "/prog.gv"},
  };
  fs::create_symlink(source, dir.path() / "link.tex");
  for (const Case& c : cases) {
    const auto result = tarnwick(c.args, "", dir.path());
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_TRUE(
        result.err.starts_with("tarnwick: cannot write " + c.output + ": it is the input file "))
        << c.what << ": " << result.err;
    EXPECT_EQ(read_file(source), kProgram) << c.what;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dot")) << c.what;
  }
  // Standard input read from the output file.
  const auto redirected =
      run_process({"sh", "-c", "exec \"$0\" -o prog.gv < prog.gv", kCommand}, "", dir.path());
  EXPECT_EQ(redirected.status, 1);
  EXPECT_EQ(redirected.err, "tarnwick: cannot write prog.gv: it is the input file <stdin>\n");
  EXPECT_EQ(read_file(source), kProgram);

  // --all into the source's own folder, where a chart would take the source's name: that chart
  // fails, the others are written.
  const fs::path c_source = dir.path() / "main.dot";
  write_file(c_source, std::string(kProgram) + "int other() { return 2; }\n");
  const auto all = tarnwick({"--all", "--output-dir", ".", "main.dot"}, "", dir.path());
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.err,
            "main.dot:1:1: error: cannot write ./main.dot: it is the input file main.dot\n"
            "charted 1 function in 1 file, 1 failed\n");
  EXPECT_EQ(read_file(c_source), std::string(kProgram) + "int other() { return 2; }\n");
  EXPECT_TRUE(read_file(dir.path() / "other.dot").starts_with("digraph {\n"));
}

// A file with CR LF or CR line ends charts as its twin with LF line ends, byte for byte, in
// every format: a line break in a statement is the line break an LF file gives.
TEST(CommandConventions, OtherSystemsLineEndsChartAsLineFeeds) {
  testing::TempDir dir;
  auto with_line_ends = [](std::string_view ending) {
    std::string text;
    for (char c : kProgram) text += c == '\n' ? std::string(ending) : std::string(1, c);
    return text;
  };
  const std::vector<std::vector<std::string>> formats = {{}, {"--tikz"}, {"--mermaid"}, {"--svg"}};
  for (const auto& format : formats) {
    const std::string what = format.empty() ? "DOT" : format[0];
    const auto lf = tarnwick(format, kProgram);
    ASSERT_EQ(lf.status, 0) << what;
    for (std::string_view ending : {"\r\n", "\r"}) {
      const auto other = tarnwick(format, with_line_ends(ending));
      EXPECT_EQ(other.status, 0) << what;
      EXPECT_EQ(other.out, lf.out) << what << (ending.size() == 2 ? " CR LF" : " CR");
    }
  }
}

// A --scale at which the PNG would have no pixel, or more pixels than fit in memory for one
// picture, is refused with the size, before anything is drawn.
TEST(CommandConventions, PngOfNoPixelOrOfGigabytesIsRefused) {
  testing::TempDir dir;
  // A switch of 15 cases side by side, some 1,300 by 1,600 points.
  std::string wide = "int main() {\n switch (c) {\n";
  for (int i = 0; i < 15; ++i) {
    wide += "  case " + std::to_string(i) + ":\n";
    for (int j = 0; j < 5; ++j)
      wide += "   x" + std::to_string(i) + "_" + std::to_string(j) + "();\n";
    wide += "   break;\n";
  }
  wide += " }\n}\n";
  struct Case {
    std::string_view scale;
    std::string_view source;
    std::string_view message_start, message_end;
  };
  const Case cases[] = {
      {"1e-5", kProgram, "tarnwick: the PNG would be 0 × 0 pixels",
       "; a larger --scale draws it\n"},
      {"1e-300", kProgram, "tarnwick: the PNG would be 0 × 0 pixels",
       "; a larger --scale draws it\n"},
      {"15", wide, "tarnwick: the PNG would be ",
       " pixels, more than tarnwick draws at once (268,435,456, a gigabyte of memory); a "
       "smaller --scale, --pdf or --svg holds it whole\n"},
  };
  for (const Case& c : cases) {
    const auto png = (dir.path() / "chart.png").string();
    const auto result = tarnwick({"--scale", std::string(c.scale), "-o", png}, c.source);
    EXPECT_EQ(result.status, 1) << c.scale;
    EXPECT_TRUE(result.err.starts_with(c.message_start)) << c.scale << ": " << result.err;
    EXPECT_TRUE(result.err.ends_with(c.message_end)) << c.scale << ": " << result.err;
    EXPECT_FALSE(fs::exists(png)) << c.scale;
    const auto shown = tarnwick({"--png", "--scale", std::string(c.scale)}, c.source);
    EXPECT_EQ(shown.status, 1) << c.scale;
    EXPECT_EQ(shown.out, "") << c.scale;
  }
  // The smallest scale that still gives pixels draws them.
  const auto tiny = tarnwick({"--png", "--scale", "0.01"}, kProgram);
  EXPECT_EQ(tiny.status, 0) << tiny.err;
  EXPECT_TRUE(tiny.out.starts_with("\x89PNG\r\n\x1a\n"));
}

// A PNG or PDF for standard output is refused while that is a terminal, whose display its bytes
// would garble; an SVG is text and comes, and a redirection or -o takes any picture.
TEST(CommandConventions, BinaryPicturesAreNotWrittenToATerminal) {
  testing::TempDir dir;
  write_file(dir.path() / "prog.cpp", kProgram);
  // `script` runs the command with a terminal for its standard output and error.
  auto on_terminal = [&](const std::string& options) {
    return run_process(
        {"script", "-qec", "'" + std::string(kCommand) + "' " + options + " prog.cpp", "/dev/null"},
        "", dir.path());
  };
  for (const char* options : {"--png", "--pdf", "--png -o -", "--pdf -o /dev/stdout"}) {
    const auto refused = on_terminal(options);
    EXPECT_EQ(refused.status, 1) << options;
    const std::string kind = std::string_view(options).starts_with("--png") ? "PNG" : "PDF";
    EXPECT_EQ(refused.out, "tarnwick: a " + kind +
                               " picture is not written to a terminal; -o FILE or a redirection "
                               "takes it\r\n")
        << options;
  }
  const auto svg = on_terminal("--svg");
  EXPECT_EQ(svg.status, 0);
  EXPECT_NE(svg.out.find("<svg"), std::string::npos);
  const auto file = on_terminal("--png -o chart.png");
  EXPECT_EQ(file.status, 0) << file.out;
  EXPECT_TRUE(read_file(dir.path() / "chart.png").starts_with("\x89PNG"));
  const auto redirected = on_terminal("--pdf > chart.pdf");
  EXPECT_EQ(redirected.status, 0) << redirected.out;
  EXPECT_TRUE(read_file(dir.path() / "chart.pdf").starts_with("%PDF-"));
}

// An --all that is stopped (SIGTERM here; SIGINT and SIGHUP alike) removes the charts it had
// waiting in temporary files, and ends by the signal, as an interrupted command does. A signal
// it was started ignoring (SIGHUP under nohup) it goes on ignoring.
TEST(CommandConventions, AStoppedRunLeavesNoTemporaryFiles) {
  testing::TempDir dir;
  const fs::path out = dir.path() / "charts";
  // Stopped once the first temporary chart is there; the headers take many seconds to chart.
  const std::string script =
      "trap '' HUP\n"
      "\"$0\" --all --svg --jobs 2 --output-dir \"$1\" /usr/include/c++/12/bits/* 2>/dev/null &\n"
      "i=0\n"
      "until ls -A \"$1\" 2>/dev/null | grep -q '^[.]tarnwick-' || [ $i -ge 6000 ]; do\n"
      "  sleep 0.01; i=$((i + 1))\n"
      "done\n"
      "kill -HUP $!\n"
      "sleep 0.5\n"
      "kill -0 $! && echo running after SIGHUP\n"
      "kill -TERM $!\n"
      "wait $!\n"
      "echo $?\n";
  const auto stopped = run_process({"sh", "-c", script, kCommand, out.string()});
  EXPECT_EQ(stopped.out, "running after SIGHUP\n143\n");  // 128 + SIGTERM
  std::size_t temporaries = 0;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().filename().string().starts_with(".tarnwick-")) ++temporaries;
  EXPECT_EQ(temporaries, 0u);
}

// A named pipe as -o FILE passes the chart to its reader and stays a pipe; with no reader the
// command waits for one, and an interrupt ends the wait as it ends any command.
TEST(CommandConventions, ANamedPipeAsOutputStaysAPipe) {
  testing::TempDir dir;
  const fs::path source = dir.path() / "prog.c";
  write_file(source, kProgram);
  const std::string script =
      "mkfifo \"$1\" || exit\n"
      "\"$0\" -o \"$1\" \"$2\" &\n"
      "timeout 60 cat \"$1\" > \"$1.read\"\n"
      "wait $!; echo \"read: $?\"\n"
      "[ -p \"$1\" ] && echo 'still a pipe'\n"
      "\"$0\" -o \"$1\" \"$2\" &\n"
      "sleep 0.2\n"
      "kill -TERM $!\n"
      "i=0\n"
      "while kill -0 $! 2>/dev/null && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done\n"
      "kill -0 $! 2>/dev/null && { echo 'running after SIGTERM'; kill -KILL $!; }\n"
      "wait $!; echo \"no reader: $?\"\n";
  const fs::path pipe = dir.path() / "chart.dot";
  const auto run = run_process({"sh", "-c", script, kCommand, pipe.string(), source.string()});
  EXPECT_EQ(run.out, "read: 0\nstill a pipe\nno reader: 143\n");  // 128 + SIGTERM
  EXPECT_EQ(read_file(pipe.string() + ".read"), tarnwick({source.string()}).out);
}

}  // namespace
}  // namespace tarnwick
