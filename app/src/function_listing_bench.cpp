// Benchmark: what the page's listing of the functions costs with each regeneration, next to the
// chart itself, both through the command handler as the page calls them (JSON in and out).
// Sources: the page's sample; a `main` of 3,000 statements; a file of 400 classes with five
// methods each and 400 free functions (2,401 functions with main, 12,800 lines, 217 KB).
// Run: build/app/tarnwick_bench_function_listing (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "bench_programs.h"
#include "command_handler.h"

namespace {

std::string classes_400() {
  std::string code = "// Ünïcødé, 流程图 🙂\nnamespace geo {\n";
  for (int c = 0; c < 400; ++c) {
    const std::string name = "Shape" + std::to_string(c);
    code += "struct " + name + " {\n  double w = 1, h = 2;\n";
    for (int m = 0; m < 5; ++m)
      code += "  double m" + std::to_string(m) + "(double k) const {\n    if (k > " +
              std::to_string(m) + ")\n      return w * k;\n    return h;\n  }\n";
    code += "};\ndouble area" + std::to_string(c) + "(const " + name +
            "& s) {\n  for (int i = 0; i < 3; i++) s.m0(i);\n  return s.w * s.h;\n}\n";
  }
  return code + "}  // namespace geo\nint main() { geo::Shape0 s; }\n";
}

std::string source_of(const benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      return tarnwick::app::bench::sample_program();
    case 1:
      return tarnwick::app::bench::statements_3000();
    default:
      return classes_400();
  }
}

// The listing, as the page asks for it with every regeneration.
void BM_ListFunctions(benchmark::State& state) {
  tarnwick::app::Commands commands;
  const std::string args = nlohmann::json{{"code", source_of(state)}}.dump();
  std::size_t functions = 0;
  for (auto _ : state) {
    const auto answer = commands.handle("list_functions", args);
    if (!answer) std::abort();
    functions = nlohmann::json::parse(*answer).size();
  }
  state.counters["functions"] = static_cast<double>(functions);
}

// The chart of the last listed function (main), by its position, as the page asks for a chosen
// function.
void BM_ChartAt(benchmark::State& state) {
  tarnwick::app::Commands commands;
  const std::string code = source_of(state);
  const auto listed = commands.handle("list_functions", nlohmann::json{{"code", code}}.dump());
  if (!listed) std::abort();
  const auto at = nlohmann::json::parse(*listed).back().at("definition").at("begin");
  const std::string args = nlohmann::json{{"code", code}, {"function_at", at}}.dump();
  for (auto _ : state) benchmark::DoNotOptimize(commands.handle("generate_chart", args));
}

BENCHMARK(BM_ListFunctions)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartAt)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
