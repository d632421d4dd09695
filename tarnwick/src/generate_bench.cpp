// Benchmark: the whole conversion against the bare tree-sitter parse of the same text, for
// generated functions of about 1,000, 10,000 and 100,000 statements.
// Run: build/tarnwick/tarnwick_bench_generate (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>
#include <tree_sitter/api.h>

#include <cstdint>
#include <map>
#include <string>

#include "parser/grammar.h"
#include "tarnwick/generate.h"

namespace {

struct Source {
  std::string text;
  std::int64_t statements = 0;
};

// One unit of 25 statements: plain statements, if/else, while with break, for with continue,
// do/while, a switch with fall-through, a block and a goto back to a label.
void append_unit(Source& source, int k) {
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

// A function `main` with about `statements` statements.
const Source& source_of(std::int64_t statements) {
  static std::map<std::int64_t, Source> cache;
  Source& source = cache[statements];
  if (source.text.empty()) {
    source.text = "int main() {\n  int x = 0;\n";
    source.statements = 1;
    for (int k = 0; source.statements < statements; ++k) append_unit(source, k);
    source.text += "  return x;\n}\n";
    source.statements += 1;
  }
  return source;
}

void report(benchmark::State& state, const Source& source) {
  state.SetItemsProcessed(state.iterations() * source.statements);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.text.size()));
  state.counters["statements"] = static_cast<double>(source.statements);
}

void BM_Generate(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  for (auto _ : state) {
    auto dot = tarnwick::generate(source.text);
    if (!dot) state.SkipWithError(dot.error().message().c_str());
    benchmark::DoNotOptimize(dot);
  }
  report(state, source);
}

void BM_GenerateTikz(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  for (auto _ : state) {
    auto tikz = tarnwick::generate(source.text, {.format = tarnwick::Format::Tikz});
    if (!tikz) state.SkipWithError(tikz.error().message().c_str());
    benchmark::DoNotOptimize(tikz);
  }
  report(state, source);
}

// What generate cannot do without: a parser made for the call, the parse, the release.
void BM_BareParse(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  for (auto _ : state) {
    TSParser* parser = ts_parser_new();
    ts_parser_set_language(parser, tree_sitter_cpp());
    TSTree* tree = ts_parser_parse_string(parser, nullptr, source.text.data(),
                                          static_cast<std::uint32_t>(source.text.size()));
    benchmark::DoNotOptimize(tree);
    ts_tree_delete(tree);
    ts_parser_delete(parser);
  }
  report(state, source);
}

BENCHMARK(BM_BareParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateTikz)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
