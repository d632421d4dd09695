// Benchmark helper: the programs that the application's benchmarks convert, the same in each.
#pragma once

#include <string>

namespace tarnwick::app::bench {

// The sample program the page starts with.
inline const std::string& sample_program() {
  static const std::string text =
      "#include <iostream>\nusing namespace std;\nint main() {\n  int a, b;\n  cin >> a >> b;\n"
      "  cout << a + b << endl;\n}\n";
  return text;
}

// A `main` of 3,000 statements: plain ones with an if/else in every fifth line.
inline const std::string& statements_3000() {
  static const std::string text = [] {
    std::string code = "int main() {\n";
    for (int i = 0; i < 3000; ++i)
      code += i % 5 ? "  x" + std::to_string(i) + " = y + " + std::to_string(i) + ";\n"
                    : "  if (a > " + std::to_string(i) + ") b = 1; else c += b;\n";
    return code + "}\n";
  }();
  return text;
}

}  // namespace tarnwick::app::bench
