// Benchmark helper: generated functions of a chosen number of statements, the same for every
// benchmark that compares the conversion with the bare parse.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick::testing {

struct BenchSource {
  std::string text;
  std::int64_t statements = 0;
};

// One unit of 25 statements: plain statements, if/else, while with break, for with continue,
// do/while, a switch with fall-through, a block and a goto back to a label.
inline void append_bench_unit(BenchSource& source, int k) {
  const std::string n = std::to_string(k);
  source.text += "  x += " + n + ";\n";
  source.text += "  if (x > " + n + ") { x -= 1; } else { x += 2; }\n";
  source.text += "  while (x < " + n + ") { x++; if (x == 3) break; }\n";
  source.text += "  for (int i = 0; i < 3; i++) { x += i; continue; }\n";
  source.text += "  do { x--; } while (x > 100);\n";
  source.text += "  switch (x) { case 1: x = 2; break; case 2: x = 3; default: x = 4; break; }\n";
  source.text += "  { int y = x; x = y * 2; }\n";
  source.text += "L" + n + ": x++;\n";
  source.text += "  if (x == 7) goto L" + n + ";\n";
  source.statements += 25;
}

// A function `main` with about `statements` statements (at least that many, at most 24 more).
inline BenchSource bench_source(std::int64_t statements) {
  BenchSource source;
  source.text = "int main() {\n  int x = 0;\n";
  source.statements = 1;
  for (int k = 0; source.statements < statements; ++k) append_bench_unit(source, k);
  source.text += "  return x;\n}\n";
  source.statements += 1;
  return source;
}

}  // namespace tarnwick::testing
