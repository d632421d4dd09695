// The first syntax error in the charted function, as convert() and generate_all() give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tarnwick/convert.h"
#include "tarnwick/generate_all.h"

namespace tarnwick {
namespace {

// "none", or "OFFSET+LENGTH `TEXT`".
std::string shown(const std::optional<DiagnosticSpan>& error, std::string_view source) {
  if (!error) return "none";
  return std::to_string(error->offset) + "+" + std::to_string(error->length) + " `" +
         std::string(source.substr(error->offset, error->length)) + "`";
}

struct Case {
  std::string_view source;
  std::string_view error;
};

TEST(SyntaxError, FirstErrorOfTheChartedFunctionInSourceOrder) {
  const Case cases[] = {
      {"int main() { int a = 1; if (a > 1) { f(); } return a; }", "none"},
      // Tokens the parser could not place are an ERROR node.
      {"int main() { x = = ; return 0; }", "15+3 `= =`"},
      {"int main() { f() return 0; }", "13+3 `f()`"},
      // A supplied token has no bytes: the place where it was missing.
      {"int main() { return 0 }", "21+0 ``"},
      {"int main() { if (a > 1 { f(); } }", "22+0 ``"},
      // Only the first of several.
      {"int main() { if (a > 1 { f(); } x = = ; }", "22+0 ``"},
      // Errors in other functions, or between them, are not the charted function's.
      {"int f() { a = = ; }\nint b = ;\nint main() { return 0; }\nint g() { h( }", "none"},
      // Offsets count bytes: the two-byte characters before it are four bytes.
      {"int main() { s = \"\xc3\xa9\xc3\xa9\"; f() }", "28+0 ``"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto done = convert(c.source);
    ASSERT_TRUE(done.has_value()) << done.error().message();
    EXPECT_EQ(shown(done->syntax_error, c.source), c.error);
  }
}

TEST(SyntaxError, EachFunctionOfGenerateAllHasItsOwn) {
  const std::string_view source = "int f() { return 1; }\nint g() { x = = ; }\n";
  const auto charts = generate_all(source);
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(shown(charts[0].syntax_error, source), "none");
  EXPECT_EQ(shown(charts[1].syntax_error, source), "34+3 `= =`");
  // The same as convert() gives for that function.
  auto g = convert(source, {.function_at = charts[1].function.definition.begin});
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->syntax_error, charts[1].syntax_error);
}

// A K&R definition is a head, parameter declarations and a block side by side in the file: its
// errors are those among them, and the ";" the grammar makes up to end the head is none.
TEST(SyntaxError, KAndRDefinitionsHaveTheirOwn) {
  const Case cases[] = {
      {"int old(a) int a; { return a; }", "none"},
      {"int f() { a = = ; }\nint old(a) int a; { return a; }", "none"},
      {"int old(a) int a; { return a; }\nint g() { h( }", "none"},
      {"int old(a) int a; { x = = ; }", "22+3 `= =`"},
      {"int old(a) int a; /* b */ { return a }", "36+0 ``"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto done = convert(c.source, {.function_at = c.source.find("int old")});
    ASSERT_TRUE(done.has_value()) << done.error().message();
    EXPECT_EQ(shown(done->syntax_error, c.source), c.error);
    const auto charts = generate_all(c.source);
    auto old = std::ranges::find(charts, std::string("old"),
                                 [](const FunctionChart& f) { return f.function.name; });
    ASSERT_NE(old, charts.end());
    EXPECT_EQ(shown(old->syntax_error, c.source), c.error);
  }
}

// A chart that fails after the parser recovered from a syntax error says where that was: a
// macro it cannot expand (`__try`) made the loop around the break something else.
TEST(SyntaxError, AFailedChartCarriesIt) {
  const Case cases[] = {
      {"int main() { if (s) { __try { for (;;) { break; } } __catch(a) { b(); } } }",
       "22+18 `__try { for (;;) {`"},
      {"int main() { x = = ; break; }", "15+3 `= =`"},
      // A failure in clean code has none, and neither has one outside the function.
      {"int main() { break; }", "none"},
      {"int main() { continue; }\nint f() { a = = ; }", "none"},
  };
  auto carried = [](const ConversionError& error, std::string_view source) {
    return shown(error.syntax_error() ? std::optional(*error.syntax_error()) : std::nullopt,
                 source);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto done = convert(c.source);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(carried(done.error(), c.source), c.error);
    // generate_all gives main the same error, and no syntax error beside the failed chart.
    const auto charts = generate_all(c.source);
    ASSERT_FALSE(charts.empty());
    ASSERT_FALSE(charts.front().chart.has_value());
    EXPECT_EQ(carried(charts.front().chart.error(), c.source), c.error);
    EXPECT_EQ(charts.front().syntax_error, std::nullopt);
  }
}

}  // namespace
}  // namespace tarnwick
