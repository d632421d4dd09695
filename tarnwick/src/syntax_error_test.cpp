// The first syntax error in the charted function, as convert() and generate_all() give it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarnwick
