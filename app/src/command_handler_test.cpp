#include "command_handler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "tarnwick/generate.h"

namespace tarnwick::app {
namespace {

// The sample program the page starts with.
constexpr std::string_view kSample =
    "#include <iostream>\n"
    "using namespace std;\n"
    "int main() {\n"
    "  int a, b;\n"
    "  cin >> a >> b;\n"
    "  cout << a + b << endl;\n"
    "}\n";

constexpr std::string_view kSampleDot =
    "digraph {\n"
    "D0 [shape=box, style=rounded, label=\"begin\"];\n"
    "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
    "D4 [shape=box, label=\"int a, b;\"];\n"
    "D6 [shape=box, label=\"cin >> a >> b;\"];\n"
    "D8 [shape=box, label=\"cout << a + b << endl;\"];\n"
    "D4 -> D6;\n"
    "D6 -> D8;\n"
    "D8 -> D1;\n"
    "D0 -> D4;\n"
    "}\n";

std::string code_args(std::string_view code) {
  return nlohmann::json{{"code", code}}.dump();
}

constexpr std::string_view kBadArgs = "invalid args `code` for command `generate_graphviz`: ";
constexpr std::string_view kBadChartArgs = "invalid args `code` for command `generate_chart`: ";

// A `break` outside any loop; the error's span is the statement's bytes.
constexpr std::string_view kStrayBreak = "int main() {\n  x++;\n  break;\n}\n";

// A call's answer in a form that prints readably.
struct Answer {
  bool ok;
  std::string text;
  bool operator==(const Answer&) const = default;
  friend void PrintTo(const Answer& a, std::ostream* out) {
    *out << (a.ok ? "result " : "failure ") << testing::PrintToString(a.text);
  }
};
Answer Ok(std::string_view text) {
  return {true, std::string(text)};
}
Answer Fail(std::string_view text) {
  return {false, std::string(text)};
}

struct Case {
  std::string name;
  std::string command;
  std::string args;
  Answer answer;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class CommandHandlerTest : public testing::TestWithParam<Case> {};

TEST_P(CommandHandlerTest, AnswersByTheTable) {
  const Case& c = GetParam();
  Commands commands;
  const auto answer = commands.handle(c.command, c.args);
  EXPECT_EQ(answer ? Ok(*answer) : Fail(answer.error()), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandHandlerTest,
    testing::Values(
        Case{"Sample", "generate_graphviz", code_args(kSample), Ok(kSampleDot)},
        Case{"EmptyCode", "generate_graphviz", code_args(""), Fail("target function not found")},
        Case{"CodeIsNumber", "generate_graphviz", R"({"code": 1})",
             Fail(std::string(kBadArgs) +
                  "[json.exception.type_error.302] type must be string, but is number")},
        Case{"CodeIsNull", "generate_graphviz", R"({"code": null})",
             Fail(std::string(kBadArgs) +
                  "[json.exception.type_error.302] type must be string, but is null")},
        Case{
            "CodeMissing", "generate_graphviz", R"({"text": "int main() {}"})",
            Fail(std::string(kBadArgs) + "[json.exception.out_of_range.403] key 'code' not found")},
        Case{"ArgumentsNull", "generate_graphviz", "null",
             Fail(std::string(kBadArgs) +
                  "[json.exception.type_error.304] cannot use at() with null")},
        // A lone surrogate cannot be read as text.
        Case{"CodeNotText", "generate_graphviz", R"({"code": "\ud800"})",
             Fail(std::string(kBadArgs) +
                  "[json.exception.parse_error.101] parse error at line 1, column 17: syntax error "
                  "while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed "
                  "by U+DC00..U+DFFF; last read: '\"\\ud800\"'")},
        Case{"NameInOtherCase", "Generate_Graphviz", code_args(kSample),
             Fail("command Generate_Graphviz not found")},
        Case{"OtherName", "generate_tikz", code_args(kSample),
             Fail("command generate_tikz not found")},
        Case{"EmptyName", "", code_args(kSample), Fail("command  not found")},
        // generate_chart answers failures of the conversion as results, with their span.
        Case{"ChartOfSample", "generate_chart", code_args(kSample),
             Ok(nlohmann::json{
                 {"ok", true}, {"dot", kSampleDot}, {"left_out", nlohmann::json::array()}}
                    .dump())},
        Case{
            "ChartOfEmptyCode", "generate_chart", code_args(""),
            Ok(R"({"explanation":{"headline":"no function 'main' defined in the source",)"
               R"("note":"the chart is drawn for a function defined with its body","span":null},)"
               R"("message":"target function not found","ok":false,"span":{"length":4,"offset":0}})")},
        Case{
            "ChartOfStrayBreak", "generate_chart", code_args(kStrayBreak),
            Ok(R"({"explanation":{"headline":"break statement not within a loop or switch",)"
               R"("note":"a break leaves the innermost loop or switch, and this one stands in none",)"
               R"("span":{"length":6,"offset":22}},)"
               R"("message":"unexpected break","ok":false,"span":{"length":6,"offset":22}})")},
        // The internal listing stays in the message; the explanation names the goto and its label.
        Case{"ChartOfGotoNowhere", "generate_chart", code_args("int main() { goto nowhere; }"),
             Ok(nlohmann::json{
                 {"ok", false},
                 {"message",
                  "unexpected outgoing edge: NodeIndex(4), neighbors: [], graph: digraph {\n"
                  "    0 [ label = \"Begin\" ]\n    1 [ label = \"End\" ]\n"
                  "    4 [ label = \"Dummy\" ]\n    0 -> 4 [ label = \"Normal\" ]\n}\n"},
                 {"span", nullptr},
                 {"explanation",
                  {{"headline", "goto to undefined label 'nowhere'"},
                   {"note",
                    "no charted statement carries the label; statements left out of the "
                    "chart (such as throw or try) take their labels with them"},
                   {"span", {{"offset", 13}, {"length", 13}}}}}}
                    .dump())},
        Case{"ChartOfNonAscii", "generate_chart", code_args("int main() { puts(\"流程\"); }"),
             Ok(nlohmann::json{{"ok", true},
                               {"dot",
                                "digraph {\n"
                                "D0 [shape=box, style=rounded, label=\"begin\"];\n"
                                "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
                                "D4 [shape=box, label=\"puts(\\\"流程\\\");\"];\n"
                                "D4 -> D1;\n"
                                "D0 -> D4;\n"
                                "}\n"},
                               {"left_out", nlohmann::json::array()}}
                    .dump())},
        Case{"ChartCodeIsNumber", "generate_chart", R"({"code": 1})",
             Fail(std::string(kBadChartArgs) +
                  "[json.exception.type_error.302] type must be string, but is number")},
        Case{"ChartCodeMissing", "generate_chart", "{}",
             Fail(std::string(kBadChartArgs) +
                  "[json.exception.out_of_range.403] key 'code' not found")},
        Case{"ChartOtherMembersIgnored", "generate_chart",
             R"({"code": "int main() { return 0; }", "function": "f", "options": {}})",
             Ok(nlohmann::json{{"ok", true},
                               {"dot",
                                "digraph {\n"
                                "D0 [shape=box, style=rounded, label=\"begin\"];\n"
                                "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
                                "D4 [shape=box, label=\"return 0;\"];\n"
                                "D4 -> D1;\n"
                                "D0 -> D4;\n"
                                "}\n"},
                               {"left_out", nlohmann::json::array()}}
                    .dump())},
        Case{"ChartAllStatementsIsText", "generate_chart",
             R"({"code": "int main() {}", "all_statements": "yes"})",
             Fail("invalid args `all_statements` for command `generate_chart`: "
                  "[json.exception.type_error.302] type must be boolean, but is string")},
        Case{"ChartAllStatementsIsNumber", "generate_chart",
             R"({"code": "int main() {}", "all_statements": 1})",
             Fail("invalid args `all_statements` for command `generate_chart`: "
                  "[json.exception.type_error.302] type must be boolean, but is number")},
        Case{"NothingToRestore", "take_restored_text", "{}", Ok("null")}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// CR LF and a two-byte character before the first statement: the column counts characters.
constexpr std::string_view kLeavesOut =
    "int main() {\r\n"
    "  s = \"\xc3\xa9\"; for (auto x : v) f(x);\n"
    "  try { g(); } catch (...) {}\n"
    "  case 1: h();\n"
    "}\n";

nlohmann::json chart_answer(std::string_view args) {
  Commands commands;
  const auto answer = commands.handle("generate_chart", args);
  EXPECT_TRUE(answer.has_value()) << answer.error();
  return nlohmann::json::parse(answer.value_or("null"));
}

TEST(GenerateChartTest, ListsWhatTheChartLeavesOutAndChartsItOnRequest) {
  using nlohmann::json;
  const json range_for = {{"kind", "for_range_loop"},
                          {"description", "range-based for loop"},
                          {"offset", 26},
                          {"length", 22},
                          {"line", 2},
                          {"column", 12},
                          {"charted_on_request", true}};
  const json try_block = {{"kind", "try_statement"},
                          {"description", "try statement"},
                          {"offset", 51},
                          {"length", 27},
                          {"line", 3},
                          {"column", 3},
                          {"charted_on_request", true}};
  const json case_label = {{"kind", "case_statement"},
                           {"description", "case label outside a switch"},
                           {"offset", 81},
                           {"length", 12},
                           {"line", 4},
                           {"column", 3},
                           {"charted_on_request", false}};
  // Absent, null and false all chart what the command generate_graphviz charts.
  for (const std::optional<json>& flag :
       {std::optional<json>(), std::optional<json>(nullptr), std::optional<json>(false)}) {
    json args = {{"code", kLeavesOut}};
    if (flag) args["all_statements"] = *flag;
    const json answer = chart_answer(args.dump());
    EXPECT_EQ(answer["dot"], generate(kLeavesOut).value()) << args.dump();
    EXPECT_EQ(answer["left_out"], json::array({range_for, try_block, case_label})) << args.dump();
  }
  const json all = chart_answer(json{{"code", kLeavesOut}, {"all_statements", true}}.dump());
  EXPECT_EQ(all["ok"], true);
  EXPECT_EQ(all["dot"], generate(kLeavesOut, {.all_statements = true}).value());
  EXPECT_NE(all["dot"].get<std::string>().find("for (auto x : v)?"), std::string::npos);
  // What no option charts is still listed.
  EXPECT_EQ(all["left_out"], json::array({case_label}));
  // A failed conversion lists nothing; its answer stays as it was.
  const json failed =
      chart_answer(json{{"code", "int main() { for (auto x : v) f(x); break; }"}}.dump());
  EXPECT_EQ(failed["ok"], false);
  EXPECT_FALSE(failed.contains("left_out"));
}

Answer answer_of(Commands& commands, std::string_view name, std::string_view args) {
  const auto answer = commands.handle(name, args);
  return answer ? Ok(*answer) : Fail(answer.error());
}

Answer restored(std::string_view code) {
  return Ok(nlohmann::json{
      {"code", code}, {"notice", "The editor's page stopped unexpectedly; your text was restored."}}
                .dump());
}

// After the page was lost, the reloaded page gets back the code of the latest chart call, once.
TEST(RestoredTextTest, HandsTheLatestCodeBackOnceAfterARestart) {
  Commands commands;
  const std::string take = "take_restored_text";
  commands.page_restarted();
  EXPECT_EQ(answer_of(commands, take, "{}"), Ok("null")) << "no text seen yet";

  answer_of(commands, "generate_graphviz", code_args("int main() { a(); }"));
  answer_of(commands, "generate_chart", code_args("int main() { b(); } // 流程"));
  answer_of(commands, "generate_chart", R"({"code": 7})");  // no code: not a text of the page
  answer_of(commands, "generate_chart", code_args("not C at all"));  // failed, but typed
  EXPECT_EQ(answer_of(commands, take, "{}"), Ok("null")) << "no restart since";

  commands.page_restarted();
  EXPECT_EQ(answer_of(commands, take, "{}"), restored("not C at all"));
  EXPECT_EQ(answer_of(commands, take, "{}"), Ok("null")) << "handed back once";

  // Two losses before the page asked: one answer, the text the page sent last.
  answer_of(commands, "generate_graphviz", code_args(""));
  commands.page_restarted();
  commands.page_restarted();
  EXPECT_EQ(answer_of(commands, take, "null"), restored(""));
  EXPECT_EQ(answer_of(commands, take, "{}"), Ok("null"));
}

}  // namespace
}  // namespace tarnwick::app
