// The command's output files: texts, and pictures it lays out and draws with Graphviz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "testing/png_size.h"
#include "testing/run_process.h"
#include "testing/svg_text.h"

namespace tarnwick {
namespace {

using testing::png_size;
using testing::read_file;
using testing::run_process;

constexpr const char* kCommand = TARNWICK_COMMAND;

constexpr std::string_view kSource =
    "int main() {\n"
    "  printf(\"你好世界, é & <ü>\");\n"
    "  if (x < 3) { y = \"%d\\n\"; } else return 1;\n"
    "  return 0;\n"
    "}\n";
const std::string kStatements[] = {"printf(\"你好世界, é & <ü>\");", "(x < 3)?", "y = \"%d\\n\";",
                                   "return 1;", "return 0;"};

class OutputFile : public ::testing::Test {
 protected:
  OutputFile() { testing::write_file(source_, kSource); }
  testing::ProcessResult tarnwick(std::vector<std::string> args) {
    args.insert(args.begin(), kCommand);
    args.push_back(source_.string());
    return run_process(args);
  }
  std::filesystem::path file(std::string_view name) const { return dir_.path() / name; }

  testing::TempDir dir_;
  std::filesystem::path source_ = dir_.path() / "prog.cpp";
};

TEST_F(OutputFile, TextFormatsFollowTheExtension) {
  struct Case {
    std::string_view name;
    std::vector<std::string> same_as;  // the options that write the same text to standard output
  };
  const Case cases[] = {{"chart.dot", {}},
                        {"chart.gv", {"--polyline"}},
                        {"chart.tex", {"--tikz"}},
                        {"chart.mmd", {"--mermaid"}},
                        // The extension in any case; the file keeps the name given.
                        {"chart.Dot", {}},
                        {"chart.GV", {"--polyline"}},
                        {"chart.TEX", {"--tikz"}},
                        {"chart.MMD", {"--mermaid"}}};
  for (const Case& c : cases) {
    std::vector<std::string> args = c.same_as;
    args.insert(args.end(), {"-o", file(c.name).string()});
    const auto written = tarnwick(args);
    EXPECT_EQ(written.status, 0) << c.name << written.err;
    EXPECT_EQ(written.out, "") << c.name;
    const auto shown = tarnwick(c.same_as);
    EXPECT_EQ(read_file(file(c.name)), shown.out) << c.name;
  }
  // Only the names given were written.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, std::size(cases) + 1);  // and prog.cpp
}

TEST_F(OutputFile, SvgIsWellFormedAndShowsEveryStatement) {
  ASSERT_EQ(tarnwick({"--output", file("chart.svg").string()}).status, 0);
  const std::string svg = read_file(file("chart.svg"));
  const auto xml = run_process({"xmllint", "--noout", file("chart.svg").string()});
  EXPECT_EQ(xml.status, 0) << xml.err;
  std::vector<std::string> shown;
  for (const auto& [node, text] : testing::svg_node_texts(svg)) shown.push_back(text);
  for (const std::string& statement : kStatements)
    EXPECT_NE(std::find(shown.begin(), shown.end(), statement), shown.end()) << statement;
}

TEST_F(OutputFile, PdfHoldsEveryStatementAsText) {
  ASSERT_EQ(tarnwick({"-o", file("chart.pdf").string()}).status, 0);
  const auto text = run_process({"pdftotext", file("chart.pdf").string(), "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const std::string& statement : kStatements)
    EXPECT_NE(text.out.find(statement), std::string::npos) << statement << "\n" << text.out;
}

// The page sizes pdfinfo reads from a PDF, in points.
std::vector<std::pair<double, double>> pdf_page_sizes(const std::filesystem::path& pdf) {
  const auto info = run_process({"pdfinfo", "-f", "1", "-l", "1000", pdf.string()});
  EXPECT_EQ(info.status, 0) << info.err;
  std::vector<std::pair<double, double>> sizes;
  for (std::size_t at = info.out.find(" size:"); at != std::string::npos;
       at = info.out.find(" size:", at + 1)) {
    double width = 0, height = 0;
    if (std::sscanf(info.out.c_str() + at, " size: %lf x %lf", &width, &height) == 2)
      sizes.emplace_back(width, height);
  }
  return sizes;
}

// A `main` of 250 statements, whose chart is some 18,000 points tall.
std::string tall_source() {
  std::string source = "int main() {\n";
  for (int i = 0; i < 250; ++i) source += "  x = " + std::to_string(i) + ";\n";
  return source + "}\n";
}

// A chart taller than the 14,400 points (200 inches) that viewers open on one PDF page comes as
// equal pages within that size: Graphviz's own drawing, cut, with every statement whole, the
// chart's top on the first page and its bottom on the last, and together as tall as `dot` draws it
// on one page. An ordinary chart stays one page.
TEST_F(OutputFile, PdfTooTallForOnePageComesInPages) {
  EXPECT_EQ(tarnwick({"-o", file("small.pdf").string()}).status, 0);
  EXPECT_EQ(pdf_page_sizes(file("small.pdf")).size(), 1u);

  testing::write_file(file("tall.cpp"), tall_source());
  const auto done =
      run_process({kCommand, "-o", file("tall.pdf").string(), file("tall.cpp").string()});
  ASSERT_EQ(done.status, 0) << done.err;
  const auto pages = pdf_page_sizes(file("tall.pdf"));
  ASSERT_GE(pages.size(), 2u);
  for (const auto& [width, height] : pages) {
    EXPECT_LE(width, 14400);
    EXPECT_LE(height, 14400);
    EXPECT_EQ(std::pair(width, height), pages.front());
  }
  const auto dot = run_process({kCommand, file("tall.cpp").string()});
  testing::write_file(file("tall.dot"), dot.out);
  ASSERT_EQ(
      run_process({"dot", "-Tpdf", "-o", file("whole.pdf").string(), file("tall.dot").string()})
          .status,
      0);
  const auto whole = pdf_page_sizes(file("whole.pdf"));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_GT(whole[0].second, 14400);
  EXPECT_NEAR(pages[0].first, whole[0].first, 1);
  EXPECT_NEAR(pages[0].second * pages.size(), whole[0].second, 1);

  const auto text = run_process({"pdftotext", file("tall.pdf").string(), "-"});
  for (int i = 0; i < 250; ++i)
    EXPECT_NE(text.out.find("x = " + std::to_string(i) + ";\n"), std::string::npos) << i;
  const std::string last = std::to_string(pages.size());
  EXPECT_NE(run_process({"pdftotext", "-l", "1", file("tall.pdf").string(), "-"}).out.find("begin"),
            std::string::npos);
  EXPECT_NE(run_process({"pdftotext", "-f", last, file("tall.pdf").string(), "-"}).out.find("end"),
            std::string::npos);
}

TEST_F(OutputFile, PngSizeFollowsTheScale) {
  ASSERT_EQ(tarnwick({"-o", file("one.png").string(), "--scale", "1"}).status, 0);
  ASSERT_EQ(tarnwick({"-o", file("two.png").string()}).status, 0);
  ASSERT_EQ(tarnwick({"-o", file("four.png").string(), "--scale=4"}).status, 0);
  const auto one = png_size(read_file(file("one.png")));
  const auto two = png_size(read_file(file("two.png")));
  const auto four = png_size(read_file(file("four.png")));
  EXPECT_GT(one.first, 100u);
  // Graphviz rounds each size to whole pixels.
  EXPECT_NEAR(two.first, 2.0 * one.first, 2);
  EXPECT_NEAR(two.second, 2.0 * one.second, 2);
  EXPECT_NEAR(four.first, 4.0 * one.first, 4);
  EXPECT_NEAR(four.second, 4.0 * one.second, 4);
}

// A PNG larger than the 32,767 pixels a side that Graphviz draws is refused with its size and
// what holds it, instead of Graphviz's shrinking it into a strip a few pixels wide (with its
// own warning and exit status 0); at a scale that fits, it has its full size.
TEST_F(OutputFile, PngTooLargeIsRefusedNotShrunk) {
  testing::write_file(file("tall.cpp"), tall_source());
  const auto refused =
      run_process({kCommand, "-o", file("tall.png").string(), file("tall.cpp").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.starts_with("tarnwick: the PNG would be ")) << refused.err;
  EXPECT_TRUE(
      refused.err.ends_with(" pixels, more than Graphviz draws (32,767 a side); a smaller "
                            "--scale, --pdf or --svg holds it whole\n"))
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(file("tall.png")));

  const auto fits = run_process(
      {kCommand, "--scale", "1", "-o", file("tall.png").string(), file("tall.cpp").string()});
  EXPECT_EQ(fits.status, 0);
  EXPECT_EQ(fits.err, "");
  const auto [width, height] = png_size(read_file(file("tall.png")));
  EXPECT_GT(width, 100u);
  EXPECT_GT(height, 20000u);
}

TEST_F(OutputFile, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string chart = file("chart").string();
  const Case cases[] = {
      {{"-o", chart + ".txt"},
       "output file '" + chart +
           ".txt' needs one of the extensions .dot, .gv, .tex, .mmd, "
           ".svg, .png, .pdf"},
      {{"--tikz", "-o", chart + ".dot"}, "output file '" + chart + ".dot' does not fit '--tikz'"},
      {{"--mermaid", "-o", chart + ".png"},
       "output file '" + chart + ".png' does not fit '--mermaid'"},
      {{"--scale", "2"}, "option '--scale' applies to a PNG picture only"},
      {{"--pdf", "--scale", "2"}, "option '--scale' applies to a PNG picture only"},
      {{"--png", "-o", chart + ".pdf"}, "output file '" + chart + ".pdf' does not fit '--png'"},
      {{"--svg", "-o", chart + ".dot"}, "output file '" + chart + ".dot' does not fit '--svg'"},
      {{"--png", "--tikz"}, "options '--png' and '--tikz' exclude each other"},
      {{"--mermaid", "--pdf"}, "options '--mermaid' and '--pdf' exclude each other"},
      {{"--svg", "--png"}, "options '--svg' and '--png' exclude each other"},
      {{"-o", chart + ".png", "--scale", "0"},
       "option '--scale' needs a number above 0 and at most 16, not '0'"},
      {{"-o", chart + ".png", "--scale", "2x"},
       "option '--scale' needs a number above 0 and at most 16, not '2x'"},
  };
  for (const Case& c : cases) {
    const auto result = tarnwick(c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err,
              "tarnwick: " + c.message + "\nTry 'tarnwick --help' for more information.\n");
    EXPECT_FALSE(std::filesystem::exists(chart + ".txt"));
  }
}

TEST_F(OutputFile, AFailureLeavesTheOldFileWhole) {
  const auto chart = file("chart.svg");
  testing::write_file(chart, "the old picture");
  // No function `nowhere`: nothing is written.
  const auto missing = tarnwick({"--function", "nowhere", "-o", chart.string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(read_file(chart), "the old picture");
  // A folder that does not exist: the error names the file, and no temporary file is left.
  const auto nowhere = tarnwick({"-o", file("no/such/folder/chart.svg").string()});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "tarnwick: cannot write " + file("no/such/folder/chart.svg").string() +
                             ": No such file or directory\n");
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // prog.cpp and chart.svg
  // A replaced file keeps its permission bits.
  std::filesystem::permissions(chart, std::filesystem::perms(0640));
  ASSERT_EQ(tarnwick({"-o", chart.string()}).status, 0);
  EXPECT_TRUE(read_file(chart).starts_with("<?xml"));
  EXPECT_EQ(std::filesystem::status(chart).permissions(), std::filesystem::perms(0640));
}

// --png, --pdf and --svg write the picture that the file name's extension asks for, also to
// standard output.
TEST_F(OutputFile, PictureOptionsGiveThePictureOfTheExtension) {
  for (const char* format : {"svg", "png", "pdf"}) {
    const std::string name = std::string("chart.") + format;
    ASSERT_EQ(tarnwick({"-o", file(name).string()}).status, 0) << format;
    const auto flagged =
        tarnwick({std::string("--") + format, "-o", file("flagged").string() + "." + format});
    EXPECT_EQ(flagged.status, 0) << format << flagged.err;
    const auto shown = tarnwick({std::string("--") + format});
    EXPECT_EQ(shown.status, 0) << format << shown.err;
    // PDF files carry their time of creation; the rest is the same.
    if (std::string_view(format) == "pdf") {
      EXPECT_TRUE(shown.out.starts_with("%PDF-")) << format;
      EXPECT_NEAR(shown.out.size(), read_file(file(name)).size(), 64) << format;
      continue;
    }
    EXPECT_EQ(shown.out, read_file(file(name))) << format;
    EXPECT_EQ(read_file(file("flagged").string() + "." + format), shown.out) << format;
  }
  // An upper-case extension names the same picture, and the value may follow -o in one word.
  const struct {
    std::string_view name, starts;
  } shouting[] = {{"CHART.SVG", "<?xml"}, {"Chart.Png", "\x89PNG"}, {"chart.PDF", "%PDF-"}};
  for (const auto& [name, starts] : shouting) {
    const auto written = tarnwick({"-o" + file(name).string()});
    EXPECT_EQ(written.status, 0) << name << written.err;
    EXPECT_TRUE(read_file(file(name)).starts_with(starts)) << name;
  }
}

// The number N of the summary line "charted N functions in ..." that ends `err`.
std::size_t charted_count(const std::string& err) {
  const std::size_t at = err.rfind("charted ");
  std::string digits;
  for (std::size_t i = at + 8; at != std::string::npos && i < err.size() && err[i] != ' '; ++i)
    if (err[i] != ',') digits += err[i];
  return digits.empty() ? 0 : std::stoul(digits);
}

// A file of many functions whose charts `dot`, in one process, does not survive: Debian's
// Graphviz 2.42 crashes in its crossing minimisation after some hundred to a few thousand graphs
// (on libstdc++'s headers, at the 1,330th in name order), on a graph that it draws without fault
// alone. Every picture is written all the same.
TEST(CommandAllPictures, EveryFunctionOfThousandsGetsItsPicture) {
#if defined(__SANITIZE_ADDRESS__)
  // Debian's Graphviz reads freed memory in its pango plugin (textspan_size) from the second
  // graph of a process on: AddressSanitizer ends each renderer there, so thousands of graphs
  // would each take a process of their own.
  GTEST_SKIP() << "AddressSanitizer stops Graphviz's own use after free in every renderer";
#endif
  testing::TempDir dir;
  std::vector<std::string> args{
      kCommand, "--all", "--svg", "--jobs", "1", "--output-dir", (dir.path() / "charts").string()};
  for (const auto& entry : std::filesystem::directory_iterator("/usr/include/c++/12/bits"))
    if (entry.path().extension() == ".h" || entry.path().extension() == ".tcc")
      args.push_back(entry.path().string());
  const auto result = run_process(args);
  EXPECT_EQ(result.err.find("cannot draw"), std::string::npos) << result.err;
  // The functions that fail are those the library cannot chart.
  const std::size_t charted = charted_count(result.err);
  EXPECT_GT(charted, 5000u) << result.err;
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "charts")) {
    if (++pictures % 500 == 0) {
      EXPECT_TRUE(read_file(entry.path()).ends_with("</svg>\n")) << entry.path();
    }
  }
  EXPECT_EQ(pictures, charted);
}

// A renderer that drew other charts before draws each the same as a command that draws it
// alone: Graphviz's name for an unnamed graph, which an SVG holds, counts the process's graphs.
TEST(CommandAllPictures, EachPictureIsThePictureOfItsFunctionAlone) {
  testing::TempDir dir;
  std::string source;
  for (int i = 0; i < 5; ++i)
    source += "int f" + std::to_string(i) + "(int a) { while (a > " + std::to_string(i) +
              ") a--; return a; }\n";
  const auto file = dir.path() / "five.cpp";
  testing::write_file(file, source);
  const auto all = run_process({kCommand, "--all", "--svg", "--jobs", "1", "--output-dir",
                                (dir.path() / "out").string(), file.string()});
  ASSERT_EQ(all.status, 0) << all.err;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "f" + std::to_string(i);
    const auto alone = run_process({kCommand, "--svg", "--function", name, file.string()});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(read_file(dir.path() / "out" / (name + ".svg")), alone.out) << name;
  }
}

// A renderer that dies on a graph (here killed for the processor time its layout takes) fails
// that function alone, also when a fresh renderer draws it once more; the other functions get
// their pictures, PNG at the --scale asked for, or PDF.
TEST(CommandAllPictures, ARendererThatDiesFailsOnlyItsFunction) {
  testing::TempDir dir;
  std::string small;
  for (int i = 0; i < 20; ++i)
    small += "int f" + std::to_string(i) + "(int a) { if (a > " + std::to_string(i) +
             ") return a; return 0; }\n";
  std::string big = small + "int main() {\n";
  for (int i = 0; i < 4000; ++i) big += "  if (a" + std::to_string(i) + " > b) x++; else y--;\n";
  big += "}\n";
  const auto big_file = dir.path() / "big.cpp";
  const auto small_file = dir.path() / "small.cpp";
  testing::write_file(big_file, big);
  testing::write_file(small_file, small);
  auto all = [&](const std::string& folder, std::vector<std::string> options,
                 const std::filesystem::path& file, bool limited = false) {
    std::vector<std::string> args{
        "sh",
        "-c",
        limited ? "ulimit -t 2; exec \"$0\" \"$@\"" : "exec \"$0\" \"$@\"",
        kCommand,
        "--all",
        "--jobs",
        "2",
        "--output-dir",
        (dir.path() / folder).string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file.string());
    return run_process(args);
  };
  const auto killed = all("killed", {"--png", "--scale", "1"}, big_file, true);
  EXPECT_EQ(killed.status, 1);
  EXPECT_NE(
      killed.err.find(big_file.string() + ":21:1: error: cannot draw 'main': the renderer crashed"),
      std::string::npos)
      << killed.err;
  EXPECT_TRUE(killed.err.ends_with("charted 20 functions in 1 file, 1 failed\n")) << killed.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "killed" / "main.png"));

  const auto doubled = all("doubled", {"--png"}, small_file);
  EXPECT_EQ(doubled.status, 0) << doubled.err;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "f" + std::to_string(i) + ".png";
    const auto one = png_size(read_file(dir.path() / "killed" / name));
    const auto two = png_size(read_file(dir.path() / "doubled" / name));
    EXPECT_GT(one.first, 50u) << name;
    EXPECT_NEAR(two.first, 2.0 * one.first, 2) << name;
    EXPECT_NEAR(two.second, 2.0 * one.second, 2) << name;
  }
  const auto pdf = all("pdf", {"--pdf"}, small_file);
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  const auto text = run_process({"pdftotext", (dir.path() / "pdf" / "f13.pdf").string(), "-"});
  EXPECT_NE(text.out.find("(a > 13)?"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace tarnwick
