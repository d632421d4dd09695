// The whole conversion, source text in, DOT text or TikZ document out.
#include "tarnwick/generate.h"
#include "error_payload.h"
#include "tarnwick/explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "testing/example_graph.h"
#include "testing/goto_nowhere.h"
#include "testing/nested_source.h"
#include "testing/sample_chart.h"
#include "tikz_writer.h"

namespace tarnwick {
namespace {

using testing::kIfElseDotBody;
using testing::kIfElseSource;

// A failure is folded into the returned text behind "error: ", so one string comparison covers
// both outcomes and a failing test shows the message. No function is named, so main is charted.
std::string dot_of(std::string_view source, bool curly = true) {
  auto text = generate(source, {.edges = curly ? EdgeStyle::Curved : EdgeStyle::Polyline});
  return text ? *text : "error: " + text.error().message();
}

// The mirror of dot_of(): a success gives "no error", which matches none of the messages the tests
// expect, so an unexpected success fails the comparison.
std::string error_of(std::string_view source, std::optional<std::string> function = {}) {
  auto text = generate(source, {.function = std::move(function)});
  return text ? "no error" : text.error().message();
}

// The polyline style adds one graph line after the opening brace and changes nothing else. The
// shared body text therefore starts after "digraph {" and brings its own closing brace.
TEST(Generate, IfElseAsDot) {
  EXPECT_EQ(dot_of(kIfElseSource, true), "digraph {\n" + std::string(kIfElseDotBody));
  EXPECT_EQ(dot_of(kIfElseSource, false),
            "digraph {\ngraph [splines=polyline];\n" + std::string(kIfElseDotBody));
}

TEST(Generate, IfElseAsTikzIgnoresTheEdgeStyle) {
  const std::string expected = std::string(TIKZ_PREAMBLE) + std::string(testing::kIfElseTikzLines) +
                               std::string(TIKZ_CLOSING);
  EXPECT_EQ(generate(kIfElseSource, {.format = Format::Tikz}).value(), expected);
  EXPECT_EQ(generate(kIfElseSource, {.format = Format::Tikz, .edges = EdgeStyle::Polyline}).value(),
            expected);
}

// The positional form is a thin wrapper: every combination gives what the options give, on
// success and on failure alike.
TEST(Generate, PositionalArgumentsGiveWhatOptionsGive) {
  // One source serves both outcomes: twice converts, main (charted when no name is given) fails at
  // its break, and nowhere is not found. With both flags that makes 3 * 2 * 2 = 12 combinations.
  constexpr std::string_view source = "int twice(int v) { return 2 * v; } int main() { break; }";
  const std::optional<std::string_view> functions[] = {std::nullopt, "twice", "nowhere"};
  for (auto function : functions) {
    for (bool curly : {true, false}) {
      for (bool tikz : {true, false}) {
        auto positional = generate(source, "a.cpp", function, curly, tikz);
        // The positional form takes a view of the name while the options own a string; transform()
        // converts a name that is there and leaves an empty optional empty.
        auto with_options =
            generate(source, {.function = function.transform([](auto f) { return std::string(f); }),
                              .format = tikz ? Format::Tikz : Format::Dot,
                              .edges = curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
                              .source_name = "a.cpp"});
        // This has to stop the test on a mismatch, since the branches below read the value or the
        // error of both results after testing only one of them.
        ASSERT_EQ(positional.has_value(), with_options.has_value());
        if (positional) {
          EXPECT_EQ(*positional, *with_options);
        } else {
          EXPECT_EQ(positional.error().kind(), with_options.error().kind());
          EXPECT_EQ(positional.error().message(), with_options.error().message());
          // An error may carry no source, so both pointers must agree on null before the contents
          // behind them are compared.
          ASSERT_EQ(positional.error().source() == nullptr,
                    with_options.error().source() == nullptr);
          if (positional.error().source()) {
            EXPECT_EQ(*positional.error().source(), *with_options.error().source());
          }
        }
      }
    }
  }
}

TEST(Generate, SampleProgramOfTheEditor) {
  EXPECT_EQ(dot_of(testing::kSampleProgram), testing::kSampleDot);
}

// Quotes and backslashes are each escaped once more for DOT. The two source characters \n become
// \\n, so the drawn label shows \n and not a line break; an escaped quote, \" in the source,
// becomes the four characters \\\".
TEST(Generate, LabelsKeepStringEscapesVisible) {
  EXPECT_EQ(dot_of("int main() { puts(\"a\\n\"); printf(\"\\\"%s\\\"\", s); }"),
            "digraph {\n"
            "D0 [shape=box, style=rounded, label=\"begin\"];\n"
            "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
            "D4 [shape=box, label=\"puts(\\\"a\\\\n\\\");\"];\n"
            "D6 [shape=box, label=\"printf(\\\"\\\\\\\"%s\\\\\\\"\\\", s);\"];\n"
            "D4 -> D6;\n"
            "D6 -> D1;\n"
            "D0 -> D4;\n"
            "}\n");
}

TEST(Generate, FailuresAndTheirOrder) {
  struct Case {
    std::string_view what, source, message;
  };
  // In the comment case, C3 opens a two-byte sequence but 28 is no continuation byte. main itself
  // is found there, so the conversion gets as far as the byte check; where main is missing, the
  // lookup's message wins.
  const Case cases[] = {
      {"empty source", "", "target function not found"},
      {"no main", "int twice(int v) { return 2 * v; }", "target function not found"},
      {"bytes not UTF-8 in a comment", "int main() { return 0; } /* \xC3\x28 */", "transparent"},
      // The lookup fails before the bytes are checked.
      {"lookup before UTF-8", "int f() {} // \xff", "target function not found"},
      {"break outside a loop", "int main() { break; }", "unexpected break"},
      {"jump to a label no statement carries", testing::kGotoNowhereSource,
       testing::kGotoNowhereMessage},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.source), c.message) << c.what;
}

TEST(Generate, SourceNotUtf8OwnsACopyOfTheSource) {
  // E2 82 begins a three-byte sequence that the end of the text cuts short. The 28 bytes before it
  // are valid, hence the offset 28 expected below, with nullopt beside it.
  std::string source = "int main() { return 0; } // \xE2\x82";
  auto result = generate(source, "", std::nullopt, true, false);
  // Overwriting the text between the call and the checks exposes an error that only refers to the
  // caller's buffer: its bytes would now read as x's.
  source.assign(source.size(), 'x');
  ASSERT_FALSE(result.has_value());
  const auto* e = payload_if<error::SourceNotUtf8>(result.error());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->bytes, "int main() { return 0; } // \xE2\x82");
  EXPECT_EQ(e->error, (Utf8Error{28, std::nullopt}));
}

TEST(Generate, FunctionNameAndSourceNameUse) {
  constexpr std::string_view source = "int twice(int v) { return 2 * v; } int main() { break; }";
  // The lookup is case-sensitive: Twice does not find twice.
  EXPECT_EQ(error_of(source, "Twice"), "target function not found");
  auto twice = generate(source, {.function = "twice", .source_name = "a.cpp"});
  ASSERT_TRUE(twice.has_value());
  EXPECT_NE(twice->find("D4 [shape=box, label=\"return 2 * v;\"];\n"), std::string::npos);
  // The same chart without a source name shows that the name leaves no trace in the output.
  EXPECT_EQ(generate(source, {.function = "twice"}).value(), *twice);

  // The source name reaches the diagnostic context only.
  auto named = generate(source, {.source_name = "a.cpp"});
  ASSERT_FALSE(named.has_value());
  EXPECT_EQ(named.error().message(), "unexpected break");
  ASSERT_NE(named.error().source(), nullptr);
  EXPECT_EQ(*named.error().source(), (DiagnosticSource{"a.cpp", std::string(source)}));
  // The span covers the whole statement with its semicolon: "break;" starts at byte 48 and is 6
  // bytes long.
  EXPECT_EQ(*named.error().span(), (DiagnosticSpan{source.find("break;"), 6}));
}

// Charting by position reaches what the name lookup cannot: overloads, members, later functions
// of a namespace, K&R definitions; and it charts what the name charts when both reach the same
// function.
TEST(Generate, ByPosition) {
  // The two f overloads share a name, and the name lookup gives the first. Each statement searched
  // for below occurs in one function only, so finding its label proves which function was charted.
  constexpr std::string_view source =
      "int f(int a) { return a; }\n"
      "int f(double d) { d++; return 0; }\n"
      "namespace n { int g() { return 1; } int h() { return 2; } }\n"
      "struct S { int m() { if (k) return 3; return 4; } };\n"
      "int old(a) int a; { return 5; }\n";
  // The start text must be the first occurrence of the definition's own first bytes, because a
  // position counts only where a definition begins.
  auto by_position = [&](std::string_view start, Format format = Format::Dot) {
    auto text = generate(source, {.function_at = source.find(start), .format = format});
    return text ? *text : "error: " + text.error().message();
  };
  for (Format format : {Format::Dot, Format::Tikz}) {
    // The right side stays an unopened result, which equals a string only if it holds that value.
    // Two conversions failing alike therefore cannot pass.
    EXPECT_EQ(by_position("int f(int", format),
              generate(source, {.function = "f", .format = format}));
    EXPECT_EQ(by_position("int g", format), generate(source, {.function = "g", .format = format}));
  }
  const std::pair<std::string_view, std::string_view> reached[] = {{"int f(double", "d++;"},
                                                                   {"int h", "return 2;"},
                                                                   {"int m", "return 4;"},
                                                                   {"int old", "return 5;"}};
  for (const auto& [start, statement] : reached)
    EXPECT_NE(by_position(start).find("label=\"" + std::string(statement) + "\""),
              std::string::npos)
        << start;
  // The position wins over the name.
  EXPECT_EQ(generate(source, {.function = "f", .function_at = source.find("int h")}).value(),
            by_position("int h"));
}

TEST(Generate, APositionNoDefinitionBeginsAtFails) {
  // The first line takes 22 bytes with its newline, so "int g" is at byte 22 of 31. It is a
  // declaration without a body, so a position exactly at its start fails too.
  constexpr std::string_view source = "int f() { return 0; }\nint g();\n";
  // In turn: inside a definition, at a mere declaration, at the very end, and far past it.
  for (std::size_t at :
       {source.find("return"), source.find("int g"), source.size(), std::size_t{1} << 40}) {
    auto text = generate(source, {.function_at = at});
    ASSERT_FALSE(text.has_value()) << at;
    EXPECT_EQ(text.error().kind(), ErrorKind::NoFunctionAtPosition);
    EXPECT_EQ(text.error().message(), "no function definition begins at the given position");
    ASSERT_NE(text.error().span(), nullptr);
    // The span is empty and repeats the requested position unchanged, even past the end. The error
    // carries no source to measure it against, which is why explain() is handed the text.
    EXPECT_EQ(*text.error().span(), (DiagnosticSpan{at, 0}));
    EXPECT_EQ(text.error().source(), nullptr);
  }
  // Explained at the position, or past the end.
  const Explanation here =
      explain(generate(source, {.function_at = source.find("int g")}).error(), source);
  EXPECT_EQ(here.headline, "no function definition begins here");
  EXPECT_EQ(here.location, (SourceLocation{source.find("int g"), 2, 1}));
  const Explanation past = explain(generate(source, {.function_at = 1000}).error(), source);
  EXPECT_EQ(past.headline,
            "no function definition begins at byte 1000, past the end of the source");
  // Byte 1000 lies in no line of a 31-byte source, so there is no location and the headline names
  // the byte instead.
  EXPECT_EQ(past.location, std::nullopt);
  // The position is looked up before the bytes are checked, as the name is.
  EXPECT_EQ(generate("int f() {} // \xff", {.function_at = 0}).error().kind(),
            ErrorKind::SourceNotUtf8);
}

using testing::nested;

// Nesting far deeper than any hand-written code converts or fails cleanly; it never overflows
// the stack.
void expect_converts_or_fails(const std::string& source, std::string_view what) {
  // Either outcome is accepted; what fails the test is a crash, a chart cut off before its closing
  // brace or an error without a message.
  auto result = generate(source, "deep.cpp", std::nullopt, true, false);
  if (result)
    EXPECT_TRUE(result->ends_with("}\n")) << what;
  else
    EXPECT_FALSE(result.error().message().empty()) << what;
}

// Code that recursed once per level with a frame of just 100 bytes would need 10 MB here, more
// than the usual 8 MB main stack on Linux. The exact-error test below also derives its node
// indices from this depth.
constexpr int kDeep = 100'000;

TEST(Generate, DeepNestingNeverCrashes) {
  struct Case {
    std::string_view what;
    std::string source;
  };
  // This nests inside a single expression, so the depth lies in the syntax tree below one
  // statement and not in the statements themselves.
  const std::string parentheses = std::string(kDeep, '(') + "1" + std::string(kDeep, ')');
  const Case cases[] = {
      {"blocks", nested(kDeep, "{ x++; ", "", "}")},
      {"ifs", nested(kDeep, "if (a) ", "x++;", "")},
      {"if/else chains", nested(kDeep, "if (a) x++; else ", "x--;", "")},
      {"while loops", nested(kDeep, "while (a) ", "x++;", "")},
      {"for loops", nested(kDeep, "for (;;) { ", "break;", "}")},
      {"switches", nested(kDeep, "switch (a) { case 1: ", "x++;", "}")},
      {"labels", nested(kDeep, "l: ", "goto l;", "")},
      {"parentheses", nested(1, "x = ", parentheses, ";")},
      {"do loops", nested(kDeep, "do ", "x++;", " while (a);")},
  };
  for (const Case& c : cases) expect_converts_or_fails(c.source, c.what);
}

// A graph error's message as the parts a test can foresee: its first line, its node lines (in
// index order), its edge lines sorted (their order follows the edge slots, which the clean-up's
// own tests check against the literal rescan), and its last line.
struct Listing {
  std::string head;
  std::vector<std::string> nodes, edges;
  std::string tail;
  // The comparison is member by member and order-sensitive, so both sides must hold their edges
  // sorted and their nodes in index order.
  bool operator==(const Listing&) const = default;
};

Listing listing_of(std::string_view message) {
  Listing out;
  std::vector<std::string> lines;
  // The final newline adds no empty line: for "a\nb\n" the second round sets at to 4, the size,
  // and the loop ends with two lines. A last line without a newline ends at the size instead.
  for (std::size_t at = 0; at < message.size();) {
    std::size_t end = std::min(message.find('\n', at), message.size());
    lines.emplace_back(message.substr(at, end - at));
    at = end + 1;
  }
  // A one-line message has no separate first and last line. The empty listing returned for it
  // equals no expected one.
  if (lines.size() < 2) return out;
  out.head = lines.front();
  out.tail = lines.back();
  for (std::size_t k = 1; k + 1 < lines.size(); ++k)
    (lines[k].find(" -> ") != std::string::npos ? out.edges : out.nodes).push_back(lines[k]);
  std::sort(out.edges.begin(), out.edges.end());
  return out;
}

// The label is inserted as it is, so callers pass it with its inner quotes already escaped, as the
// message shows them.
std::string node_line(int index, std::string_view label) {
  return "    " + std::to_string(index) + " [ label = \"" + std::string(label) + "\" ]";
}

std::string edge_line(int from, int to, std::string_view label) {
  return "    " + std::to_string(from) + " -> " + std::to_string(to) + " [ label = \"" +
         std::string(label) + "\" ]";
}

// The error of `depth` do-while loops around `inner`, as the clean-up meets it innermost:
// every loop is cleaned (its condition's false exit leads to the next loop out, its true exit
// to the innermost body's first statement), the innermost statements are not.
TEST(Generate, DeepNestingFailingInTheCleanUpGivesItsExactError) {
  constexpr int d = kDeep;
  // Fills in what both cases share, where body is the index of the innermost first statement. It
  // assigns the lists afresh, so it must run before a case appends its own lines.
  auto loops = [](Listing& expected, int body) {
    expected.nodes = {node_line(0, "Begin"), node_line(1, "End")};
    expected.edges = {edge_line(0, body, "Normal"), edge_line(6, 1, "Branch(false)")};
    // Level 0 is the outermost loop. For k = 1 the condition is node 9: its true edge goes to
    // body, its false edge to node 6, the condition one loop out.
    for (int k = 0; k < d; ++k) {
      expected.nodes.push_back(node_line(6 + 3 * k, "Choice(\\\"(a)\\\")"));
      expected.edges.push_back(edge_line(6 + 3 * k, body, "Branch(true)"));
      // The outermost condition has no loop around it; its false exit to End is already listed
      // above.
      if (k > 0) expected.edges.push_back(edge_line(6 + 3 * k, 3 + 3 * k, "Branch(false)"));
    }
  };
  const std::string statement = "Node(\\\"x++;\\\")";
  auto index = [](int i) { return "NodeIndex(" + std::to_string(i) + ")"; };

  // The jump's label junction (3d + 8), after x++; (3d + 6), leads nowhere.
  Listing goto_nowhere{
      "unexpected outgoing edge: " + index(3 * d + 8) + ", neighbors: [], graph: digraph {",
      {},
      {},
      "}"};
  // With 100,000 loops the last condition is node 300,003 and x++; is node 300,006. Appending the
  // inner nodes after the loops, lowest index first, keeps the node lines in the order the message
  // gives them.
  loops(goto_nowhere, 3 * d + 6);
  goto_nowhere.nodes.push_back(node_line(3 * d + 6, statement));
  goto_nowhere.nodes.push_back(node_line(3 * d + 8, "Dummy"));
  goto_nowhere.edges.push_back(edge_line(3 * d + 6, 3 * d + 8, "Normal"));

  // The label's junction (3d + 6) leads to both statements that carry it (3d + 9, 3d + 7);
  // the goto's junction (3d + 8) waits for its turn.
  Listing twice{"unexpected outgoing edge: " + index(3 * d + 6) + ", neighbors: [" +
                    index(3 * d + 9) + ", " + index(3 * d + 7) + "], graph: digraph {",
                {},
                {},
                "}"};
  // The label's junction takes 3d + 6 here, so the first statement, which Begin and the true exits
  // lead to, is one further on.
  loops(twice, 3 * d + 7);
  twice.nodes.push_back(node_line(3 * d + 6, "Dummy"));
  twice.nodes.push_back(node_line(3 * d + 7, statement));
  twice.nodes.push_back(node_line(3 * d + 8, "Dummy"));
  twice.nodes.push_back(node_line(3 * d + 9, statement));
  // In turn: the first statement runs into the second, the junction leads to each of them, and the
  // goto after the second returns through its own junction to the label's.
  for (auto [from, to] : {std::pair{3 * d + 7, 3 * d + 9},
                          {3 * d + 6, 3 * d + 7},
                          {3 * d + 6, 3 * d + 9},
                          {3 * d + 9, 3 * d + 8},
                          {3 * d + 8, 3 * d + 6}})
    twice.edges.push_back(edge_line(from, to, "Normal"));

  const std::pair<std::string_view, Listing*> cases[] = {{"{ x++; goto nowhere; }", &goto_nowhere},
                                                         {"{ L: x++; L: x++; goto L; }", &twice}};
  for (auto [inner, expected] : cases) {
    // listing_of() sorts the edge lines as text, so the expected ones need the same sort; their
    // numeric order would not do.
    std::sort(expected->edges.begin(), expected->edges.end());
    auto result = generate(nested(d, "do ", inner, " while (a);"), "", std::nullopt, true, false);
    ASSERT_FALSE(result.has_value()) << inner;
    const std::string message = result.error().message();
    // Checked on the raw message, because splitting it into lines loses whether a final newline
    // was there.
    EXPECT_TRUE(message.ends_with("}\n")) << inner;
    EXPECT_TRUE(listing_of(message) == *expected) << inner;
  }
}

}  // namespace
}  // namespace tarnwick
