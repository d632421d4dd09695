// Benchmark: the clean-up of the flow graph of generated functions of about 1,000, 10,000 and
// 100,000 statements, against the literal rescan for the smaller sizes, and of deeply nested
// do-while loops, also with a failing statement innermost.
// Run: build/tarnwick/tarnwick_bench_clean_up (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <expected>
#include <map>
#include <string>

#include "graph/build.h"
#include "graph/clean_up.h"
#include "graph/testing/literal_clean_up.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// One unit of 20 statements: if/else, loops with break and continue, a switch with
// fall-through and default, a nested block, a label and a goto back to it.
void append_unit(std::string& text, int k) {
  const std::string n = std::to_string(k);
  text += "  x += " + n + ";\n";
  text += "  if (x > " + n + ") { x -= 1; } else { x += 2; }\n";
  text += "  while (x < " + n + ") { x++; if (x == 3) break; }\n";
  text += "  for (int i = 0; i < 3; i++) { x += i; continue; }\n";
  text += "  do { x--; } while (x > 100);\n";
  text += "  switch (x) { case 1: x = 2; break; case 2: x = 3; default: x = 4; }\n";
  text += "  { int y = x; x = y * 2; }\n";
  text += "L" + n + ": x++;\n";
  text += "  if (x == 7) goto L" + n + ";\n";
}
constexpr int kStatementsPerUnit = 20;

// A function of about `statements` statements of generated units.
std::string mixed_source(std::int64_t statements) {
  std::string text = "int main() {\n  int x = 0;\n";
  for (int k = 0; k < statements / kStatementsPerUnit; ++k) append_unit(text, k);
  return text + "  return x;\n}\n";
}

// A function of `depth` do-while loops nested in each other around `inner`: the shape whose
// clean-up re-links each loop's back edge through the body entry of every deeper loop.
template <const char* inner>
std::string nested_do_source(std::int64_t depth) {
  std::string text = "int main() {\n";
  for (std::int64_t i = 0; i < depth; ++i) text += "do ";
  text += inner;
  for (std::int64_t i = 0; i < depth; ++i) text += " while (a);";
  return text + "\n}\n";
}
// Innermost statements; each failing one (the clean-up rejects a jump to a label that no
// statement carries, and a label that two statements carry) beside the same without the
// failing statement.
constexpr char kStatement[] = "x++;";
constexpr char kBlock[] = "{ x++; }";
constexpr char kGotoNowhere[] = "{ x++; goto nowhere; }";
constexpr char kLabel[] = "{ L: x++; goto L; }";
constexpr char kDuplicateLabel[] = "{ L: x++; L: x++; goto L; }";

// The uncleaned flow graph of source(size), or why there is none.
template <std::string (*source)(std::int64_t)>
std::expected<const Graph*, ConversionError> built_graph(std::int64_t size) {
  static std::map<std::int64_t, Graph> cache;
  auto found = cache.find(size);
  if (found != cache.end()) return &found->second;
  std::string text = source(size);
  auto root = parse(text, std::nullopt);
  if (!root) return std::unexpected(std::move(root.error()));
  auto graph = build_graph(**root, text, "");
  if (!graph) return std::unexpected(std::move(graph.error()));
  return &cache.emplace(size, std::move(*graph)).first->second;
}

// Times clean(graph) on the graph of source(size); `fails` tells whether the clean-up is
// expected to reject it.
template <auto clean, std::string (*source)(std::int64_t) = mixed_source, bool fails = false>
void run(benchmark::State& state) {
  auto graph_or_error = built_graph<source>(state.range(0));
  if (!graph_or_error) {
    state.SkipWithError(graph_or_error.error().message().c_str());
    return;
  }
  const Graph& built = **graph_or_error;
  for (auto _ : state) {
    state.PauseTiming();
    Graph graph = built;
    state.ResumeTiming();
    auto cleaned = clean(graph);
    if (cleaned.has_value() == fails) {
      state.SkipWithError(fails ? "cleaned up" : cleaned.error().message().substr(0, 80).c_str());
      return;
    }
    benchmark::DoNotOptimize(graph);
    benchmark::DoNotOptimize(cleaned);
  }
  state.counters["nodes"] = built.node_count();
  state.counters["edges"] = built.edge_slots();
}

// clean_up() itself (it is overloaded).
std::expected<void, ConversionError> fast_clean_up(Graph& graph) {
  return clean_up(graph);
}

void BM_CleanUp(benchmark::State& state) {
  run<fast_clean_up>(state);
}
void BM_LiteralCleanUp(benchmark::State& state) {
  run<testing::literal_clean_up>(state);
}
template <const char* inner, bool fails = false>
void BM_CleanUpNestedDoWhile(benchmark::State& state) {
  run<fast_clean_up, nested_do_source<inner>, fails>(state);
}

BENCHMARK(BM_CleanUp)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralCleanUp)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
// Each failing input right after the same without its failing statement.
BENCHMARK(BM_CleanUpNestedDoWhile<kStatement>)
    ->Name("BM_CleanUpNestedDoWhile")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
// The sizes of the nested loops around the other innermost statements.
void deep_nesting(benchmark::internal::Benchmark* registered) {
  registered->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CleanUpNestedDoWhile<kBlock>)
    ->Name("BM_CleanUpNestedDoWhile/block")
    ->Apply(deep_nesting);
BENCHMARK(BM_CleanUpNestedDoWhile<kGotoNowhere, true>)
    ->Name("BM_CleanUpNestedDoWhile/goto_nowhere")
    ->Apply(deep_nesting);
BENCHMARK(BM_CleanUpNestedDoWhile<kLabel>)
    ->Name("BM_CleanUpNestedDoWhile/label")
    ->Apply(deep_nesting);
BENCHMARK(BM_CleanUpNestedDoWhile<kDuplicateLabel, true>)
    ->Name("BM_CleanUpNestedDoWhile/duplicate_label")
    ->Apply(deep_nesting);

}  // namespace
}  // namespace tarnwick

BENCHMARK_MAIN();
