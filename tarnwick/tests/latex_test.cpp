// TikZ documents compiled by real LuaLaTeX and read back with pdftotext: every statement and
// condition must print as written in the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <semaphore>
#include <thread>
#include <vector>

#include "tarnwick/generate.h"
#include "testing/run_process.h"
#include "testing/slot_graph.h"
#include "tikz_writer.h"

namespace tarnwick {
namespace {

struct Document {
  std::string what;
  std::string tex;
  std::vector<std::string> shown;  // the texts of statements and conditions
};

struct Printed {
  testing::ProcessResult latex;
  std::string text;  // what pdftotext reads from the PDF, in the order it was typeset, so the
                     // wrapped lines of one box stay together
};

Printed compile(const std::string& tex) {
  testing::TempDir dir;
  testing::write_file(dir.path() / "chart.tex", tex);
  Printed printed;
  printed.latex = testing::run_process(
      {"lualatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "chart.tex"},
      "", dir.path());
  if (printed.latex.status == 0)
    printed.text =
        testing::run_process({"pdftotext", "-raw", "chart.pdf", "-"}, "", dir.path()).out;
  return printed;
}

// Boxes wrap lines, so white space is dropped before comparing; the fonts print the ASCII
// quote and backquote as typographic quotes.
std::string normalized(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("\xE2\x80\x99")) {
      out += '\'', i += 2;
    } else if (text.substr(i).starts_with("\xE2\x80\x98")) {
      out += '`', i += 2;
    } else if (!std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '\f') {
      out += text[i];
    }
  }
  return out;
}

// Takes each shown text, then the terminals, out of the printed text; only the branch letters
// may be left. Anything else (a stray backslash, a lost character) makes the rest differ.
void expect_prints(const Document& doc, const Printed& printed) {
  ASSERT_EQ(printed.latex.status, 0)
      << doc.what << "\n"
      << printed.latex.out.substr(printed.latex.out.size() -
                                  std::min<std::size_t>(printed.latex.out.size(), 3000))
      << "\n"
      << doc.tex;
  std::string rest = normalized(printed.text);
  std::vector<std::string> expected = doc.shown;
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  expected.insert(expected.end(), {"Begin", "End"});
  for (const std::string& text : expected) {
    const std::string wanted = normalized(text);
    const std::size_t at = rest.find(wanted);
    ASSERT_NE(at, std::string::npos) << doc.what << ": " << text << " not in\n" << printed.text;
    rest.erase(at, wanted.size());
  }
  EXPECT_EQ(rest.find_first_not_of("YN"), std::string::npos)
      << doc.what << ": printed besides the statements: " << rest;
}

Document chart(std::string what, std::string body, std::vector<std::string> shown) {
  auto tex = generate("int main() {\n" + body + "\n}\n", "", std::nullopt, true, true);
  EXPECT_TRUE(tex.has_value()) << what << ": " << tex.error().message();
  return {std::move(what), tex.value_or(""), std::move(shown)};
}

TEST(LuaLatex, PrintsEveryStatementAsWritten) {
  using N = GraphNodeType;
  std::vector<Document> docs = {
      chart("percent signs",
            "printf(\"%d\\n\", x);\n"
            "printf(\"100%%\");\n"
            "x %= 3;\n"
            "y = a // 100%\n"
            "    + b;\n"
            "printf(\"{%d\", x);\n"
            "puts(\"}%\");",
            {"printf(\"%d\\n\", x);", "printf(\"100%%\");", "x %= 3;", "y = a // 100%\n    + b;",
             "printf(\"{%d\", x);", "puts(\"}%\");"}),
      chart("dollar signs",
            "price = \"$5\";\n"
            "s = \"$|\";\n"
            "t = \"$|!+@\";\n"
            "if (s[0] == '$') x++;",
            {"price = \"$5\";", "s = \"$|\";", "t = \"$|!+@\";", "(s[0] == '$')", "x++;"}),
      chart("every delimiter at once", R"(s = "$ | ! + @ = / : ; ? . , ' \" - < > ( ) [ ] `";)",
            {R"(s = "$ | ! + @ = / : ; ? . , ' \" - < > ( ) [ ] `";)"}),
      chart("characters TeX treats specially",
            "puts(\"#define\");\n"
            "y = x & 1;\n"
            "x ^= y;\n"
            "my_var = __LINE__;\n"
            "x = ~y;\n"
            "int a[] = {1, 2};\n"
            "puts(\"}{\");\n"
            "if (a && b) z--;",
            {"puts(\"#define\");", "y = x & 1;", "x ^= y;", "my_var = __LINE__;", "x = ~y;",
             "int a[] = {1, 2};", "puts(\"}{\");", "(a && b)", "z--;"}),
      chart("backslashes and string escapes",
            R"(puts("a\\b\n\t\"");
c = '\\';
puts("\\end{doc}");
s = "\\spverb|x|";)",
            {R"(puts("a\\b\n\t\"");)", R"(c = '\\';)", R"(puts("\\end{doc}");)",
             R"(s = "\\spverb|x|";)"}),
      chart("CJK and accented text",
            "puts(\"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\");\n"
            "puts(\"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\");\n"
            "puts(\"na\xC3\xAFve caf\xC3\xA9\");\n"
            "s = \"\xC3\x86r\xC3\xB8sk\xC3\xB8"
            "bing\";",
            {"puts(\"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\");",
             "puts(\"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\");",
             "puts(\"na\xC3\xAFve caf\xC3\xA9\");",
             "s = \"\xC3\x86r\xC3\xB8sk\xC3\xB8"
             "bing\";"}),
      chart("statement over several lines", "printf(\"%s %d\",\n       name,\n       count);",
            {"printf(\"%s %d\",\n       name,\n       count);"}),
      chart("line breaks of other systems", "printf(\"%d\",\r\n       x);\rif (a ||\r\n    b) y++;",
            {"printf(\"%d\",\r\n       x);", "(a ||\r\n    b)", "y++;"}),
      chart("control characters in a string", "s = \"a\x01\x1b\x7f\tb\";", {"s = \"a   \tb\";"}),
      chart("self-loop", "for (;;) {}", {"true"}),
      // The clean-up removes empty boxes, so only a graph made by hand has empty texts.
      {"empty texts",
       write_tikz(
           testing::slot_graph(
               {N::begin(), N::end(), N::choice(""), N::node("")},
               {GraphEdge{0, 2, EdgeType::normal()}, GraphEdge{2, 3, EdgeType::branch(true)},
                GraphEdge{2, 1, EdgeType::branch(false)}, GraphEdge{3, 1, EdgeType::normal()}}))
           .value(),
       {}},
  };

  // The first compile runs alone: on a fresh machine it builds LuaTeX's font cache.
  std::vector<Printed> printed(docs.size());
  printed[0] = compile(docs[0].tex);
  std::counting_semaphore<> slots(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  std::vector<std::future<void>> running;
  for (std::size_t i = 1; i < docs.size(); ++i) {
    running.push_back(std::async(std::launch::async, [&, i] {
      slots.acquire();
      printed[i] = compile(docs[i].tex);
      slots.release();
    }));
  }
  for (auto& run : running) run.get();
  for (std::size_t i = 0; i < docs.size(); ++i) expect_prints(docs[i], printed[i]);
}

}  // namespace
}  // namespace tarnwick
