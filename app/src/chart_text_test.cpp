/*
 * Checks the command `chart_text` through Commands::handle, from the JSON arguments to the answer.
 * Successful charts are compared with what generate gives for the same options, so no chart text
 * is spelled out here, while failure texts are written in full. Both sides become plain strings in
 * which a failure starts with "error: ", so one comparison covers either outcome.
 */
#include "chart_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_handler.h"
#include "tarnwick/generate.h"

namespace tarnwick::app {
namespace {

using nlohmann::json;

// Two functions; the second, `area`, begins at byte 37 and has a range-based for loop, which
// only all_statements charts.
constexpr std::string_view kCode =
    "int main() { if (a) b(); return 0; }\n"
    "int area(int n) { for (int x : v) n += x; return n; }\n";
constexpr std::size_t kAreaAt = 37;

std::string text_of(const std::expected<std::string, ConversionError>& chart) {
  return chart ? *chart : "error: " + chart.error().message();
}

// Each call gets its own Commands, so no remembered text passes from one check to the next.
std::string answer_of(const json& args) {
  Commands commands;
  const auto answer = commands.handle("chart_text", args.dump());
  return answer ? *answer : "error: " + answer.error();
}

// A member without a body before main ends the library's lookup; the listed main is charted.
TEST(ChartText, MainPastAMemberWithoutABody) {
  const std::string code = "struct P { P() = delete; };\nint main() { b(); }\n";
  const std::size_t main_at = code.find("int main");
  // Shows that the plain lookup fails on this code; otherwise the comparison below would hold
  // without the second attempt by position, here byte 28.
  ASSERT_FALSE(generate(code).has_value());
  EXPECT_EQ(answer_of({{"code", code}, {"format", "mermaid"}}),
            text_of(generate(code, {.function_at = main_at, .format = Format::Mermaid})));
}

// The text is the library's for the same function and statements, in each format.
TEST(ChartText, TheLibrarysTextOfTheChartedFunction) {
  const std::string code(kCode);
  ASSERT_EQ(code.substr(kAreaAt, 8), "int area");
  for (const auto& [name, format] :
       {std::pair{"dot", Format::Dot}, {"tikz", Format::Tikz}, {"mermaid", Format::Mermaid}}) {
    EXPECT_EQ(answer_of({{"code", code}, {"format", name}}),
              text_of(generate(code, {.format = format})))
        << name;
    // A null `function_at` has to give the same chart as an absent one, that of `main`.
    EXPECT_EQ(answer_of({{"code", code}, {"format", name}, {"function_at", nullptr}}),
              text_of(generate(code, {.format = format})))
        << name;
    EXPECT_EQ(answer_of({{"code", code}, {"format", name}, {"function_at", kAreaAt}}),
              text_of(generate(code, {.function_at = kAreaAt, .format = format})))
        << name;
    EXPECT_EQ(
        answer_of(
            {{"code", code}, {"format", name}, {"function_at", kAreaAt}, {"all_statements", true}}),
        text_of(generate(code, {.function_at = kAreaAt, .format = format, .all_statements = true})))
        << name;
  }
  // The comparisons above would also hold if `all_statements` changed nothing on either side.
  // Finding the loop's head as a condition proves that the flag reaches the chart.
  EXPECT_NE(
      answer_of(
          {{"code", code}, {"format", "dot"}, {"function_at", kAreaAt}, {"all_statements", true}})
          .find("for (int x : v)?"),
      std::string::npos);
}

TEST(ChartText, FailuresSayWhy) {
  const std::string bad = "error: invalid args `";
  const std::string format = bad +
                             "format` for command `chart_text`: one of \"dot\", \"tikz\" and "
                             "\"mermaid\" is needed";
  // The rows also fix the order of the checks: `code` is read first, then the function choice, and
  // the format last. Offset 3 is a valid argument but lies inside `int main`, so the conversion
  // reports it, while -1 is refused as an argument before any conversion. A format that is absent,
  // unknown or not a string gets one and the same text.
  const std::pair<json, std::string> cases[] = {
      {{{"code", "int f() {}"}, {"format", "dot"}}, "error: target function not found"},
      {{{"code", kCode}, {"format", "dot"}, {"function_at", 3}},
       "error: no function definition begins at the given position"},
      {{{"format", "dot"}},
       bad + "code` for command `chart_text`: [json.exception.out_of_range.403] key 'code' not "
             "found"},
      {{{"code", kCode}}, format},
      {{{"code", kCode}, {"format", "svg"}}, format},
      {{{"code", kCode}, {"format", 1}}, format},
      {{{"code", kCode}, {"format", "dot"}, {"function_at", -1}},
       bad + "function_at` for command `chart_text`: must be a byte offset (an integer from 0), "
             "but is -1"},
      {{{"code", kCode}, {"format", "dot"}, {"all_statements", 1}},
       bad + "all_statements` for command `chart_text`: [json.exception.type_error.302] type "
             "must be boolean, but is number"},
  };
  // The dumped arguments tell which row failed, as all rows share this one line.
  for (const auto& [args, expected] : cases) EXPECT_EQ(answer_of(args), expected) << args.dump();
}

}  // namespace
}  // namespace tarnwick::app
