// Benchmark: what running each conversion in a process of its own would cost, against running
// it in the program's own process (as the command thread does). The separate process is the
// `tarnwick` command, started per call with the source on its standard input, as a conversion
// helper would be. Sources: the page's sample, and a `main` of 3,000 statements.
// Run: build/app/tarnwick_bench_conversion_process (a RelWithDebInfo or Release build).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "bench_programs.h"
#include "command_handler.h"

extern char** environ;

namespace {

const std::string& source_of(const benchmark::State& state) {
  return state.range(0) ? tarnwick::app::bench::statements_3000()
                        : tarnwick::app::bench::sample_program();
}

void BM_InProcess(benchmark::State& state) {
  tarnwick::app::Commands commands;
  const std::string& code = source_of(state);
  std::string json = "{\"code\":\"";
  for (char c : code)
    json += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
  json += "\"}";
  for (auto _ : state) benchmark::DoNotOptimize(commands.handle("generate_chart", json));
}

// Starts the command, feeds it the source on a thread of its own and reads the DOT text.
std::string convert_in_child(const std::string& code) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(TARNWICK_CLI), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, TARNWICK_CLI, &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  std::thread feeder([&] {
    for (std::size_t done = 0; done < code.size();) {
      const ssize_t n = ::write(in[1], code.data() + done, code.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
  });
  std::string dot;
  char buffer[65536];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) dot.append(buffer, n);
  ::close(out[0]);
  feeder.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  return dot;
}

void BM_ProcessPerCall(benchmark::State& state) {
  const std::string& code = source_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(convert_in_child(code));
}

}  // namespace

BENCHMARK(BM_InProcess)->ArgName("statements_3000")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessPerCall)
    ->ArgName("statements_3000")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
