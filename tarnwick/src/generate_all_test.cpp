// Every function of a source charted from one parse.
#include "tarnwick/generate_all.h"

#include <gtest/gtest.h>

#include "tarnwick/convert.h"
#include "tarnwick/generate.h"

namespace tarnwick {
namespace {

std::string text_of(const std::expected<std::string, ConversionError>& chart) {
  return chart ? *chart : "error: " + chart.error().message();
}

std::string text_of(const std::expected<Conversion, ConversionError>& done) {
  return done ? done->text : "error: " + done.error().message();
}

// Each chart is what generate gives by position, failures included, in either format.
TEST(GenerateAll, GivesWhatGenerateGivesByPosition) {
  constexpr std::string_view sources[] = {
      "int f(int a) { return a; }\nint f(double d) { break; }\n"
      "struct S { int m() { while (k) { if (j) continue; } return 4; } };\n"
      "int old(a) int a; { goto nowhere; }\n",
      // Not UTF-8: every function fails with the same error, as generate does.
      "int f() { return 0; } // \xff\nint g() { return 1; }\n",
  };
  for (std::string_view source : sources) {
    for (Format format : {Format::Dot, Format::Tikz}) {
      const Options options{.format = format, .source_name = "a.c"};
      const std::vector<FunctionChart> charts = generate_all(source, options);
      const std::vector<FunctionInfo> functions = list_functions(source);
      ASSERT_EQ(charts.size(), functions.size());
      ASSERT_GE(charts.size(), 2u);
      for (std::size_t i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(charts[i].function, functions[i]);
        Options at = options;
        at.function_at = functions[i].definition.begin;
        const auto alone = generate(source, at);
        EXPECT_EQ(text_of(charts[i].chart), text_of(alone)) << functions[i].qualified_name;
        if (!alone) {
          EXPECT_EQ(charts[i].chart.error().kind(), alone.error().kind());
          ASSERT_EQ(charts[i].chart.error().span() == nullptr, alone.error().span() == nullptr);
          if (alone.error().span()) {
            EXPECT_EQ(*charts[i].chart.error().span(), *alone.error().span());
          }
        }
      }
    }
  }
}

// The option charts what is left out otherwise, in every function, as convert does; each chart
// comes with what it leaves out, and a failed one with nothing.
TEST(GenerateAll, HonoursAllStatementsAndTellsWhatIsLeftOut) {
  constexpr std::string_view source =
      "int r(int* v) { for (int x : v) { if (x) throw 1; } return 0; }\n"
      "int s() { try { g(); } catch (...) { h(); } return 0; }\n"
      "int t() { throw 2; break; }\n";
  const std::vector<FunctionInfo> functions = list_functions(source);
  ASSERT_EQ(functions.size(), 3u);
  for (bool all : {false, true}) {
    const Options options{.all_statements = all};
    const std::vector<FunctionChart> charts = generate_all(source, options);
    ASSERT_EQ(charts.size(), functions.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
      SCOPED_TRACE(functions[i].qualified_name + (all ? " with" : " without") + " the option");
      Options at = options;
      at.function_at = functions[i].definition.begin;
      const auto alone = convert(source, at);
      EXPECT_EQ(text_of(charts[i].chart), text_of(alone));
      EXPECT_EQ(charts[i].left_out, alone ? alone->left_out : std::vector<LeftOut>{});
      if (i < 2) {
        const std::string_view shown = i == 0 ? "throw 1" : "h()";
        EXPECT_EQ(text_of(charts[i].chart).find(shown) != std::string::npos, all);
        // Without the option the outer statement is listed, and nothing inside it.
        EXPECT_EQ(charts[i].left_out.size(), all ? 0u : 1u);
      } else {
        EXPECT_FALSE(charts[i].chart.has_value());
        EXPECT_TRUE(charts[i].left_out.empty());
      }
    }
  }
}

TEST(GenerateAll, NothingToChart) {
  EXPECT_TRUE(generate_all("").empty());
  EXPECT_TRUE(generate_all("int f(); {{{").empty());
}

}  // namespace
}  // namespace tarnwick
