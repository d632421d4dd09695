// Test helper: the sample program the editor page starts with and the DOT text of its chart, and
// the DOT text of a function whose body is one statement, as the library, the command and the
// application give them.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::testing {

inline constexpr std::string_view kSampleProgram =
    "#include <iostream>\n"
    "using namespace std;\n"
    "int main() {\n"
    "  int a, b;\n"
    "  cin >> a >> b;\n"
    "  cout << a + b << endl;\n"
    "}\n";

inline constexpr std::string_view kSampleDot =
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

// The DOT text of a function whose body is the one statement whose box shows `label` (DOT's
// escapes included).
inline std::string one_statement_dot(std::string_view label) {
  return "digraph {\n"
         "D0 [shape=box, style=rounded, label=\"begin\"];\n"
         "{rank = sink; D1 [shape=box, style=rounded, label=\"end\"];}\n"
         "D4 [shape=box, label=\"" +
         std::string(label) +
         "\"];\n"
         "D4 -> D1;\n"
         "D0 -> D4;\n"
         "}\n";
}

}  // namespace tarnwick::testing
