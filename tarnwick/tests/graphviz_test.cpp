// The DOT text laid out by real Graphviz: every statement must show as written in the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dot_writer.h"
#include "tarnwick/generate.h"
#include "testing/run_process.h"
#include "testing/slot_graph.h"
#include "testing/svg_text.h"

namespace tarnwick {
namespace {

// The texts Graphviz shows for the nodes of `dot`, sorted; fails the test when `dot` refuses it
// or its SVG is not well-formed XML.
std::vector<std::string> shown_texts(const std::string& dot, std::string_view what) {
  const auto svg = testing::run_process({"dot", "-Tsvg"}, dot);
  EXPECT_EQ(svg.status, 0) << what << "\n" << svg.err.substr(0, 2000);
  EXPECT_EQ(svg.err, "") << what;
  const auto xml = testing::run_process({"xmllint", "--noout", "-"}, svg.out);
  EXPECT_EQ(xml.status, 0) << what << ": the SVG is not well-formed XML\n"
                           << xml.err.substr(0, 2000);
  std::vector<std::string> texts;
  for (const auto& [name, text] : testing::svg_node_texts(svg.out)) texts.push_back(text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST(Graphviz, ShowsEveryStatementAsWritten) {
  struct Case {
    std::string_view what;
    std::string body;                // of main
    std::vector<std::string> shown;  // besides "begin" and "end"
  };
  const Case cases[] = {
      {"line feed escape", R"(puts("a\n");)", {R"(puts("a\n");)"}},
      {"escaped quotes", R"(printf("\"%s\"", s);)", {R"(printf("\"%s\"", s);)"}},
      {"backslashes", R"(c = '\\'; s = "C:\\dir\\";)", {R"(c = '\\';)", R"(s = "C:\\dir\\";)"}},
      {"backslash before a quote", R"(s = "\\\"";)", {R"(s = "\\\"";)"}},
      {"Graphviz's own escapes",
       R"(f("\N \G \l \r \E \T \H");)",
       {R"(f("\N \G \l \r \E \T \H");)"}},
      {"markup characters",
       R"(if (s[0] == '"' && t < u) x = "<&>";)",
       {R"((s[0] == '"' && t < u)?)", R"(x = "<&>";)"}},
      {"DOT syntax in strings", R"(x = "\"]; D9 -> D1; {";)", {R"(x = "\"]; D9 -> D1; {";)"}},
      {"accented text",
       "puts(\"na\xC3\xAFve caf\xC3\xA9\");",
       {"puts(\"na\xC3\xAFve caf\xC3\xA9\");"}},
      {"CJK text",
       "puts(\"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\");",
       {"puts(\"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\");"}},
      {"statement over several lines",
       "printf(\"%d\\n\",\n       x,\n  y);",
       {"printf(\"%d\\n\",\n       x,\n  y);"}},
      {"runs of blanks", "x  =   1;", {"x  =   1;"}},
      {"line breaks of other systems",
       "f(a,\r\n  b);\rg(c,\r  d);",
       {"f(a,\n  b);", "g(c,\n  d);"}},
      {"self-loop", "for (;;) {}", {"true?"}},
      {"loop back to a condition", R"(while (*p != '\0') p++;)", {R"((*p != '\0')?)", "p++;"}},
  };
  for (const Case& c : cases) {
    auto dot = generate("int main() {\n" + c.body + "\n}\n", "", std::nullopt, true, false);
    ASSERT_TRUE(dot.has_value()) << c.what << ": " << dot.error().message();
    std::vector<std::string> expected = c.shown;
    expected.insert(expected.end(), {"begin", "end"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown_texts(*dot, c.what), expected) << c.what << "\n" << *dot;
  }
}

// The elements 0, 1, ... of an initializer list, `per_line` to a line (0: all on one line).
std::string initializer(std::size_t elements, std::size_t per_line,
                        std::string (*element)(std::size_t)) {
  std::string list = "{";
  for (std::size_t i = 0; i < elements; ++i) {
    if (i > 0) list += per_line != 0 && i % per_line == 0 ? ",\n" : ", ";
    list += element(i);
  }
  return list + "}";
}

// Statements past the 16 KiB that Graphviz takes in one quoted string, and bytes it cannot
// take at all: each must be drawn whole.
TEST(Graphviz, ShowsLongStatementsAndControlCharacters) {
  using namespace std::string_literals;
  const auto number = [](std::size_t i) { return std::to_string(i); };
  const auto escapes = [](std::size_t i) {
    // A quote, a backslash and 2- to 4-byte characters, shifted against the pieces' ends.
    return "\"\xc3\xa9\\\"\xe6\xbc\xa2"s + std::string(i % 5, 'x') + "\xf0\x9f\x98\x80\"";
  };
  struct Case {
    std::string_view what;
    std::string statement;  // the body of main
    std::string shown;
  };
  const std::string numbers = "int a[] = " + initializer(5000, 0, number) + ";";
  const std::string strings = "const char* s[] = " + initializer(3000, 0, escapes) + ";";
  const std::string lines = "int b[] = " + initializer(8000, 10, number) + ";";
  const Case cases[] = {
      {"5,000-element array initializer", numbers, numbers},
      {"long initializer of escapes and wide characters", strings, strings},
      {"long initializer over many lines", lines, lines},
      {"NUL byte", "s = \"a\0b\";"s, "s = \"a b\";"},
      {"control characters", "s = \"a\x01\x08\x0b\x0c\x1b\x1f\x7f\tb\";", "s = \"a       \tb\";"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.statement.size(), 0u);
    auto dot = generate("int main() {\n" + c.statement + "\n}\n", {});
    ASSERT_TRUE(dot.has_value()) << c.what << ": " << dot.error().message();
    std::vector<std::string> expected = {c.shown, "begin", "end"};
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> shown = shown_texts(*dot, c.what);
    EXPECT_TRUE(shown == expected) << c.what << ": shows " << shown.size() << " texts of "
                                   << (shown.empty() ? 0 : shown.front().size()) << " bytes";
  }
}

// Empty texts cannot come out of a source (the clean-up removes empty boxes), but the writer
// takes any graph: an empty box shows nothing and an empty decision its question mark.
TEST(Graphviz, EmptyTextsAndPolylineEdges) {
  using N = GraphNodeType;
  const Graph graph = testing::slot_graph(
      {N::begin(), N::end(), N::choice(""), N::node("")},
      {GraphEdge{0, 2, EdgeType::normal()}, GraphEdge{2, 3, EdgeType::branch(true)},
       GraphEdge{2, 2, EdgeType::branch(false)}, GraphEdge{3, 1, EdgeType::normal()}});
  for (bool curly : {true, false}) {
    const std::vector<std::string> expected = {"", "?", "begin", "end"};
    EXPECT_EQ(shown_texts(write_dot(graph, curly).value(), "empty texts"), expected);
  }
}

}  // namespace
}  // namespace tarnwick
