// Benchmark: the whole conversion against the bare tree-sitter parse of the same text, for
// generated functions of about 1,000, 10,000 and 100,000 statements, and what listing each
// node's source adds.
// Run: build/tarnwick/tarnwick_bench_generate (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>
#include <tree_sitter/api.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "parser/grammar.h"
#include "tarnwick/convert.h"
#include "tarnwick/generate.h"
#include "testing/bare_parse.h"
#include "testing/bench_source.h"

namespace {

using tarnwick::testing::BenchSource;

// The generated function of about `statements` statements, made once per size.
const BenchSource& source_of(std::int64_t statements) {
  static std::map<std::int64_t, BenchSource> cache;
  auto [entry, added] = cache.try_emplace(statements);
  if (added) entry->second = tarnwick::testing::bench_source(statements);
  return entry->second;
}

void report(benchmark::State& state, const BenchSource& source) {
  state.SetItemsProcessed(state.iterations() * source.statements);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.text.size()));
  state.counters["statements"] = static_cast<double>(source.statements);
}

// Times `convert` on the source of the state's size; a failure ends the benchmark with its
// message.
template <class Convert>
void time_conversion(benchmark::State& state, Convert convert) {
  const BenchSource& source = source_of(state.range(0));
  for (auto _ : state) {
    auto converted = convert(source.text);
    if (!converted) state.SkipWithError(converted.error().message().c_str());
    benchmark::DoNotOptimize(converted);
  }
  report(state, source);
}

void BM_Generate(benchmark::State& state) {
  time_conversion(state, [](std::string_view text) { return tarnwick::generate(text); });
}

void BM_GenerateTikz(benchmark::State& state) {
  time_conversion(state, [](std::string_view text) {
    return tarnwick::generate(text, {.format = tarnwick::Format::Tikz});
  });
}

// The conversion that also lists what each node shows in the source, as the window asks for it.
void BM_ConvertWithNodeSources(benchmark::State& state) {
  time_conversion(
      state, [](std::string_view text) { return tarnwick::convert(text, {.node_sources = true}); });
}

// What generate cannot do without: a parser made for the call, the parse, the release.
void BM_BareParse(benchmark::State& state) {
  const BenchSource& source = source_of(state.range(0));
  for (auto _ : state) tarnwick::testing::bare_parse(source.text);
  report(state, source);
}

// Functions of about a thousand, ten thousand and a hundred thousand statements.
void sizes(benchmark::internal::Benchmark* registered) {
  registered->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BareParse)->Apply(sizes);
BENCHMARK(BM_Generate)->Apply(sizes);
BENCHMARK(BM_ConvertWithNodeSources)->Apply(sizes);
BENCHMARK(BM_GenerateTikz)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
