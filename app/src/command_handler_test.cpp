#include "command_handler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tarnwick/generate.h"
#include "testing/sample_chart.h"

namespace tarnwick::app {
namespace {

using tarnwick::testing::kSampleDot;
using tarnwick::testing::kSampleProgram;
using tarnwick::testing::one_statement_dot;

// One entry of generate_chart's `nodes`: a DOT id and the bytes of the code its box shows.
nlohmann::json node(std::string_view id, std::size_t offset, std::size_t length) {
  return {{"id", id}, {"offset", offset}, {"length", length}};
}

std::string code_args(std::string_view code) {
  return nlohmann::json{{"code", code}}.dump();
}

// generate_chart's answer for a text that defines no main: no span, nothing to mark.
constexpr std::string_view kNoMainAnswer =
    R"({"explanation":{"headline":"no function 'main' defined in the source",)"
    R"("note":"the chart is drawn for a function defined with its body","span":null},)"
    R"("message":"target function not found","ok":false,"span":null})";

// generate_chart's answer for a chart of `dot` that leaves nothing out, its boxes showing `nodes`.
std::string charted(std::string_view dot, nlohmann::json nodes) {
  return nlohmann::json{{"ok", true},
                        {"dot", dot},
                        {"left_out", nlohmann::json::array()},
                        {"nodes", std::move(nodes)}}
      .dump();
}

constexpr std::string_view kBadArgs = "invalid args `code` for command `generate_graphviz`: ";
constexpr std::string_view kBadChartArgs = "invalid args `code` for command `generate_chart`: ";
constexpr std::string_view kBadFunctionAt =
    "invalid args `function_at` for command `generate_chart`: must be a byte offset (an integer "
    "from 0), but is ";

// A `break` outside any loop; the error's span is the statement's bytes.
constexpr std::string_view kStrayBreak = "int main() {\n  x++;\n  break;\n}\n";

// A call's answer in a form that prints readably.
struct Answer {
  bool ok;
  std::string text;
  bool operator==(const Answer&) const = default;
  friend void PrintTo(const Answer& a, std::ostream* out) {
    *out << (a.ok ? "result " : "failure ") << ::testing::PrintToString(a.text);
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

class CommandHandlerTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandHandlerTest, AnswersByTheTable) {
  const Case& c = GetParam();
  Commands commands;
  const auto answer = commands.handle(c.command, c.args);
  EXPECT_EQ(answer ? Ok(*answer) : Fail(answer.error()), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandHandlerTest,
    ::testing::Values(
        Case{"Sample", "generate_graphviz", code_args(kSampleProgram), Ok(kSampleDot)},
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
        Case{"NameInOtherCase", "Generate_Graphviz", code_args(kSampleProgram),
             Fail("command Generate_Graphviz not found")},
        Case{"OtherName", "generate_tikz", code_args(kSampleProgram),
             Fail("command generate_tikz not found")},
        Case{"EmptyName", "", code_args(kSampleProgram), Fail("command  not found")},
        // generate_chart answers failures of the conversion as results, with their span.
        // Each node with the bytes it shows: begin the head, end the closing brace.
        Case{"ChartOfSample", "generate_chart", code_args(kSampleProgram),
             Ok(charted(kSampleDot, {node("D0", 41, 10), node("D1", 108, 1), node("D4", 56, 9),
                                     node("D6", 68, 14), node("D8", 85, 22)}))},
        // A function not found is at no place in the code: no span, nothing to mark there.
        Case{"ChartOfEmptyCode", "generate_chart", code_args(""), Ok(kNoMainAnswer)},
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
             // Offsets and lengths count UTF-8 bytes.
             Ok(charted(one_statement_dot("puts(\\\"流程\\\");"),
                        {node("D0", 0, 10), node("D1", 29, 1), node("D4", 13, 15)}))},
        Case{"ChartCodeIsNumber", "generate_chart", R"({"code": 1})",
             Fail(std::string(kBadChartArgs) +
                  "[json.exception.type_error.302] type must be string, but is number")},
        Case{"ChartCodeMissing", "generate_chart", "{}",
             Fail(std::string(kBadChartArgs) +
                  "[json.exception.out_of_range.403] key 'code' not found")},
        Case{"ChartOtherMembersIgnored", "generate_chart",
             R"({"code": "int main() { return 0; }", "function": "f", "options": {}})",
             Ok(charted(one_statement_dot("return 0;"),
                        {node("D0", 0, 10), node("D1", 23, 1), node("D4", 13, 9)}))},
        Case{"ChartAllStatementsIsText", "generate_chart",
             R"({"code": "int main() {}", "all_statements": "yes"})",
             Fail("invalid args `all_statements` for command `generate_chart`: "
                  "[json.exception.type_error.302] type must be boolean, but is string")},
        Case{"ChartAllStatementsIsNumber", "generate_chart",
             R"({"code": "int main() {}", "all_statements": 1})",
             Fail("invalid args `all_statements` for command `generate_chart`: "
                  "[json.exception.type_error.302] type must be boolean, but is number")},
        Case{"NothingToRestore", "take_restored_text", "{}", Ok("null")},
        // function_at: null charts main; any other value but a byte offset is refused before
        // the library runs.
        Case{"ChartAtNull", "generate_chart",
             R"({"code": "int f() { a(); }\nint main() { b(); }", "function_at": null})",
             Ok(charted(one_statement_dot("b();"),
                        {node("D0", 17, 10), node("D1", 35, 1), node("D4", 30, 4)}))},
        Case{"ChartAtIsText", "generate_chart", R"({"code": "int main() {}", "function_at": "0"})",
             Fail(std::string(kBadFunctionAt) + "\"0\"")},
        Case{"ChartAtIsNegative", "generate_chart",
             R"({"code": "int main() {}", "function_at": -1})",
             Fail(std::string(kBadFunctionAt) + "-1")},
        Case{"ChartAtIsFraction", "generate_chart",
             R"({"code": "int main() {}", "function_at": 0.5})",
             Fail(std::string(kBadFunctionAt) + "0.5")},
        Case{"ChartAtIsTooLarge", "generate_chart",
             R"({"code": "int main() {}", "function_at": 18446744073709551616})",
             Fail(std::string(kBadFunctionAt) + "1.8446744073709552e+19")},
        Case{"ChartAtIsBoolean", "generate_chart",
             R"({"code": "int main() {}", "function_at": true})",
             Fail(std::string(kBadFunctionAt) + "true")},
        Case{"ChartAtIsObject", "generate_chart",
             R"({"code": "int main() {}", "function_at": {"begin": 0}})",
             Fail(std::string(kBadFunctionAt) + R"({"begin":0})")},
        // The code is read first: without it, the call fails for the code.
        Case{"ChartAtWithoutCode", "generate_chart", R"({"function_at": 0})",
             Fail(std::string(kBadChartArgs) +
                  "[json.exception.out_of_range.403] key 'code' not found")},
        // An offset inside a function, or past the end, is the library's error, answered as a
        // failed chart with its explanation.
        Case{"ChartAtInsideAFunction", "generate_chart",
             R"({"code": "int main() { x(); }", "function_at": 4})",
             Ok(R"({"explanation":{"headline":"no function definition begins here",)"
                R"("note":"a chart by position takes the offset where a listed definition begins",)"
                R"("span":{"length":0,"offset":4}},)"
                R"("message":"no function definition begins at the given position","ok":false,)"
                R"("span":{"length":0,"offset":4}})")},
        Case{
            "ChartAtPastTheEnd", "generate_chart",
            R"({"code": "int main() { x(); }", "function_at": 500})",
            Ok(R"({"explanation":{"headline":"no function definition begins at byte 500, past the end of the source",)"
               R"("note":"a chart by position takes the offset where a listed definition begins",)"
               R"("span":null},)"
               R"("message":"no function definition begins at the given position","ok":false,)"
               R"("span":{"length":0,"offset":500}})")},
        // A member without a body ends the library's lookup before main: the window charts the
        // listed main, by its position; generate_graphviz keeps the lookup's answer.
        Case{"ChartOfMainAfterAMemberWithoutABody", "generate_chart",
             code_args("struct P { P() = default; };\nint main() { b(); }"),
             Ok(charted(one_statement_dot("b();"),
                        {node("D0", 29, 10), node("D1", 47, 1), node("D4", 42, 4)}))},
        Case{"ChartOfNoMainAfterAMemberWithoutABody", "generate_chart",
             code_args("struct P { P() = default; int f() { return 1; } };"), Ok(kNoMainAnswer)},
        // The library's lookup takes one definition of each top-level item: a main after another
        // function in an #ifdef block, or in a namespace, is charted by the listing's position.
        Case{"ChartOfMainAfterAFunctionInAnIfdef", "generate_chart",
             code_args("#ifdef X\nint f() { a(); }\nint main() { b(); }\n#endif\n"),
             Ok(charted(one_statement_dot("b();"),
                        {node("D0", 26, 10), node("D1", 44, 1), node("D4", 39, 4)}))},
        Case{"ChartOfNoMainInANamespace", "generate_chart",
             code_args("namespace n { int f() { a(); } int g() { b(); } }"), Ok(kNoMainAnswer)},
        Case{"ChartOfAMainThatIsNoDefinition", "generate_chart",
             code_args("namespace n { int f() { a(); } int main(); }"), Ok(kNoMainAnswer)},
        Case{"GraphvizOfMainAfterAMemberWithoutABody", "generate_graphviz",
             code_args("struct P { P() = default; };\nint main() { b(); }"),
             Fail("child not found")},
        // generate_graphviz stays the chart of main, whatever else is sent.
        Case{"GraphvizIgnoresFunctionAt", "generate_graphviz",
             R"({"code": "int f() { a(); }\nint main() { b(); }", "function_at": 0})",
             Ok(one_statement_dot("b();"))},
        // list_functions: byte offsets in the UTF-8 text, lines and columns counted from 1.
        Case{"ListOfEmptyCode", "list_functions", code_args(""), Ok("[]")},
        Case{"ListOfText", "list_functions", code_args("not C at all"), Ok("[]")},
        Case{"ListAfterNonAscii", "list_functions",
             code_args("// 流程\nstruct S { int f() { puts(\"é\"); } };\n"),
             Ok(R"([{"body":{"begin":29,"end":44},"column":12,"definition":{"begin":21,"end":44},)"
                R"x("line":2,"name":"f","qualified_name":"S::f","signature":"int f()"}])x")},
        Case{"ListCodeIsNumber", "list_functions", R"({"code": 1})",
             Fail("invalid args `code` for command `list_functions`: "
                  "[json.exception.type_error.302] type must be string, but is number")},
        Case{"ListArgumentsNotJson", "list_functions", "{",
             Fail("invalid args `code` for command `list_functions`: "
                  "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error "
                  "while parsing object key - unexpected end of input; expected string literal")}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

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
                           {"description", "case label not directly in a switch body"},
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

TEST(GenerateChartTest, GivesTheChartedFunctionsFirstSyntaxError) {
  using nlohmann::json;
  // CR LF line ends and a two-byte character before it: the column counts characters; the
  // offset, bytes. A missing token has no bytes, a skipped one (the second `=`) has its own.
  const std::string broken =
      "int f() {\r\n  s = \"\xc3\xa9\";\r\n  if (a > 1 { g(); }\r\n}\r\n"
      "int main() {\n  x = = 1;\n}\n";
  const std::size_t f_begin = 0, main_begin = broken.find("int main");
  struct Case {
    std::optional<std::size_t> function_at;
    json syntax_error;
  };
  const Case cases[] = {
      {f_begin, {{"offset", 35}, {"length", 0}, {"line", 3}, {"column", 12}}},
      {main_begin, {{"offset", main_begin + 19}, {"length", 1}, {"line", 6}, {"column", 7}}},
      {std::nullopt, {{"offset", main_begin + 19}, {"length", 1}, {"line", 6}, {"column", 7}}},
  };
  for (const Case& c : cases) {
    json args = {{"code", broken}};
    if (c.function_at) args["function_at"] = *c.function_at;
    const json answer = chart_answer(args.dump());
    EXPECT_EQ(answer["ok"], true) << args.dump();
    EXPECT_EQ(answer["syntax_error"], c.syntax_error) << args.dump();
    // The chart is the one tree-sitter's reading gives, as before.
    EXPECT_EQ(answer["dot"], generate(broken, {.function_at = c.function_at}).value());
  }
  // None for clean code, even beside a broken function; none when the conversion fails.
  const json clean =
      chart_answer(json{{"code", "int f() { a = = ; }\nint main() { return 0; }"}}.dump());
  EXPECT_EQ(clean["ok"], true);
  EXPECT_FALSE(clean.contains("syntax_error")) << clean.dump();
  const json failed = chart_answer(json{{"code", "int main() { x = = 1; break; }"}}.dump());
  EXPECT_EQ(failed["ok"], false);
  EXPECT_FALSE(failed.contains("syntax_error")) << failed.dump();
  // generate_graphviz answers with the DOT text alone, as it always did.
  Commands commands;
  EXPECT_EQ(commands.handle("generate_graphviz", code_args(broken)), generate(broken).value());
}

Answer answer_of(Commands& commands, std::string_view name, std::string_view args) {
  const auto answer = commands.handle(name, args);
  return answer ? Ok(*answer) : Fail(answer.error());
}

// The page's way to chart any function: list, then chart by a listed definition's begin.
// Overloads and same-named methods each get their own chart, also after non-ASCII text.
TEST(ChartByPositionTest, ChartsEveryListedFunctionOverloadsIncluded) {
  constexpr std::string_view kShapes =
      "// Formen: größer, 流程\n"
      "struct Shape {\n"
      "  void grow(int by) { w += by; }\n"
      "  void grow(double by) { w *= by; }\n"
      "};\n"
      "namespace geo { void grow(int by) { all += by; } }\n"
      "int main() { Shape s; }\n";
  Commands commands;
  const auto listed = commands.handle("list_functions", code_args(kShapes));
  ASSERT_TRUE(listed) << listed.error();
  const auto functions = nlohmann::json::parse(*listed);
  std::vector<std::pair<std::string, std::string>> charted;
  for (const auto& f : functions) {
    const auto answer = commands.handle(
        "generate_chart",
        nlohmann::json{{"code", kShapes}, {"function_at", f.at("definition").at("begin")}}.dump());
    ASSERT_TRUE(answer) << answer.error();
    const auto chart = nlohmann::json::parse(*answer);
    ASSERT_TRUE(chart.at("ok")) << chart.dump();
    charted.emplace_back(f.at("qualified_name"), chart.at("dot"));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Shape::grow", one_statement_dot("w += by;")},
      {"Shape::grow", one_statement_dot("w *= by;")},
      {"geo::grow", one_statement_dot("all += by;")},
      {"main", one_statement_dot("Shape s;")},
  };
  EXPECT_EQ(charted, expected);
}

// The page lists the functions of the text it just sent for charting without sending it again.
TEST(ListFunctionsTest, ListsTheCodeOfTheLatestChartWhenAskedSo) {
  Commands commands;
  const std::string list = "list_functions";
  const std::string of_last_chart = R"({"code_of_last_chart": true})";
  EXPECT_EQ(answer_of(commands, list, of_last_chart),
            Fail("invalid args `code` for command `list_functions`: no chart was asked for yet"));
  const auto names = [&](std::string_view args) {
    const auto answer = commands.handle(list, args);
    std::vector<std::string> listed;
    if (!answer) return std::vector<std::string>{answer.error()};
    for (const auto& f : nlohmann::json::parse(*answer)) listed.push_back(f.at("qualified_name"));
    return listed;
  };
  answer_of(commands, "generate_chart", code_args("int f() { a(); }\nint main() { b(); }"));
  EXPECT_EQ(names(of_last_chart), (std::vector<std::string>{"f", "main"}));
  // A failed chart was sent all the same; chart_text charts nothing for the page to list.
  answer_of(commands, "generate_graphviz", code_args("// 流程\nint g() {}"));
  answer_of(commands, "chart_text", R"({"code": "int h() {}", "format": "dot"})");
  EXPECT_EQ(names(of_last_chart), (std::vector<std::string>{"g"}));
  // A code sent along is listed, and the flag false asks for it as before.
  EXPECT_EQ(names(R"({"code_of_last_chart": true, "code": "int k() {}"})"),
            (std::vector<std::string>{"k"}));
  EXPECT_EQ(answer_of(commands, list, R"({"code_of_last_chart": false})"),
            Fail("invalid args `code` for command `list_functions`: "
                 "[json.exception.out_of_range.403] key 'code' not found"));
  EXPECT_EQ(answer_of(commands, list, R"({"code_of_last_chart": 1})"),
            Fail("invalid args `code_of_last_chart` for command `list_functions`: "
                 "[json.exception.type_error.302] type must be boolean, but is number"));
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
