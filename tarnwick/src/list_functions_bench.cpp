// Benchmark: listing every function of a file against the bare tree-sitter parse of the same
// text, for generated files of about 1,000, 10,000 and 100,000 lines of namespaces, classes with
// members, templates and free functions.
// Run: build/tarnwick/tarnwick_bench_list_functions (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>
#include <tree_sitter/api.h>

#include <cstdint>
#include <map>
#include <string>

#include "parser/function_definitions.h"
#include "parser/grammar.h"
#include "tarnwick/functions.h"
#include "testing/bare_parse.h"

namespace {

struct Source {
  std::string text;
  std::int64_t lines = 0;
  std::int64_t functions = 0;
};

// One unit of 20 lines and 5 functions.
void append_unit(Source& source, int k) {
  const std::string n = std::to_string(k);
  source.text += "namespace ns" + n +
                 " {\n"
                 "// Shapes of kind " +
                 n +
                 ".\n"
                 "struct Shape {\n"
                 "  double area() const { return w * h; }\n"
                 "  int grow(int by) {\n"
                 "    if (by > 0) { w += by; }\n"
                 "    return w;\n"
                 "  }\n"
                 "  int w = 0, h = 0;\n"
                 "};\n"
                 "template <class T>\n"
                 "T biggest(T a, T b) { return a < b ? b : a; }\n"
                 "int run(int n) {\n"
                 "  int s = 0;\n"
                 "  for (int i = 0; i < n; ++i) { s += i; }\n"
                 "  while (s > 10) s /= 2;\n"
                 "  return s;\n"
                 "}\n"
                 "}  // namespace ns" +
                 n +
                 "\n"
                 "int Shape" +
                 n + "::volume() { return area() * depth; }\n";
  source.lines += 20;
  source.functions += 5;
}

const Source& source_of(std::int64_t lines) {
  static std::map<std::int64_t, Source> cache;
  Source& source = cache[lines];
  for (int k = 0; source.lines < lines; ++k) append_unit(source, k);
  return source;
}

void report(benchmark::State& state, const Source& source) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.text.size()));
  state.counters["lines"] = static_cast<double>(source.lines);
}

void BM_ListFunctions(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  for (auto _ : state) {
    auto functions = tarnwick::list_functions(source.text);
    if (static_cast<std::int64_t>(functions.size()) != source.functions)
      state.SkipWithError("not every function listed");
    benchmark::DoNotOptimize(functions);
  }
  report(state, source);
}

// What list_functions cannot do without: a parser made for the call, the parse, the release.
void BM_BareParse(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  for (auto _ : state) tarnwick::testing::bare_parse(source.text);
  report(state, source);
}

// What listing adds to the parse: the walk over a tree parsed beforehand.
void BM_WalkOnly(benchmark::State& state) {
  const Source& source = source_of(state.range(0));
  TSParser* parser = ts_parser_new();
  ts_parser_set_language(parser, tree_sitter_cpp());
  TSTree* tree = ts_parser_parse_string(parser, nullptr, source.text.data(),
                                        static_cast<std::uint32_t>(source.text.size()));
  for (auto _ : state) {
    auto found = tarnwick::find_definitions(ts_tree_root_node(tree), source.text);
    benchmark::DoNotOptimize(found);
  }
  ts_tree_delete(tree);
  ts_parser_delete(parser);
  report(state, source);
}

BENCHMARK(BM_BareParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFunctions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
