#include "command_handler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
  const auto answer = handle_command(c.command, c.args);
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
        Case{"EmptyName", "", code_args(kSample), Fail("command  not found")}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwick::app
