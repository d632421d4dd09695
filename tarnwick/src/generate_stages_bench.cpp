// Benchmark: where the conversion's time and memory go, stage by stage, against the bare
// tree-sitter parse of the same text (the functions of tarnwick_bench_generate).
// For each size it prints: user-space instructions of the measuring thread (steady on a loaded
// machine), the best wall time, the least CPU time of all threads and the fewest page faults of
// each stage (memory the kernel hands out afresh, which costs time the
// instructions do not show), the heap in use after it, and the peak resident memory and page
// faults of one generate() and of one bare parse, each run alone in a child process; and what
// asking convert() for the nodes' sources costs on top.
// Run: build/tarnwick/tarnwick_bench_stages [STATEMENTS...]   (default: 1000 10000 100000);
// pin it for steadier wall times, to two cores, as a large body is translated on several
// threads: taskset -c 3,4 build/tarnwick/tarnwick_bench_stages
#include <linux/perf_event.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <tree_sitter/api.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dot_writer.h"
#include "graph/build.h"
#include "graph/clean_up.h"
#include "parser/function_lookup.h"
#include "parser/grammar.h"
#include "parser/remove_dummies.h"
#include "parser/syntax_tree.h"
#include "parser/translate_body.h"
#include "tarnwick/convert.h"
#include "tarnwick/generate.h"
#include "testing/bare_parse.h"
#include "testing/bench_source.h"
#include "utf8.h"

namespace {

using tarnwick::testing::BenchSource;

// A counter of the instructions this thread runs in user space (work handed to another thread
// shows in the CPU time of all threads only); without permission to count, every reading is 0
// and the instruction columns say so.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool works() const { return fd_ >= 0; }
  std::uint64_t read_count() const {
    std::uint64_t count = 0;
    if (fd_ < 0 || read(fd_, &count, sizeof count) != sizeof count) return 0;
    return count;
  }

 private:
  int fd_ = -1;
};

// The best (smallest) instruction count, wall time, CPU time and count of page faults seen for
// one stage. The instructions are this thread's; the CPU time is that of all of the process's
// threads, also those a stage started and waited for.
struct Figure {
  std::uint64_t instructions = std::numeric_limits<std::uint64_t>::max();
  double milliseconds = std::numeric_limits<double>::max();
  double cpu_milliseconds = std::numeric_limits<double>::max();
  long page_faults = std::numeric_limits<long>::max();
  double heap_mb = 0;  // in use after the stage
};

// The page faults this process has taken so far (minor ones: memory handed out fresh).
long page_faults_so_far() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The CPU time of all of this process's threads so far, those that ended included.
double cpu_milliseconds_so_far() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double heap_in_use_mb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

// Times the steps of one run, each against its Figure.
class StageClock {
 public:
  StageClock(const InstructionCounter& counter, std::vector<Figure>& figures)
      : counter_(counter), figures_(figures) {}
  void step(const std::function<void()>& work) {
    const long faults_before = page_faults_so_far();
    const double cpu_before = cpu_milliseconds_so_far();
    const std::uint64_t before = counter_.read_count();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    const std::uint64_t after = counter_.read_count();
    const double cpu_after = cpu_milliseconds_so_far();
    const long faults_after = page_faults_so_far();
    if (next_ == figures_.size()) figures_.emplace_back();
    Figure& figure = figures_[next_++];
    figure.instructions = std::min(figure.instructions, after - before);
    figure.milliseconds = std::min(figure.milliseconds,
                                   std::chrono::duration<double, std::milli>(stop - start).count());
    figure.cpu_milliseconds = std::min(figure.cpu_milliseconds, cpu_after - cpu_before);
    figure.page_faults = std::min(figure.page_faults, faults_after - faults_before);
    figure.heap_mb = heap_in_use_mb();
  }

 private:
  const InstructionCounter& counter_;
  std::vector<Figure>& figures_;
  std::size_t next_ = 0;
};

void fail(const char* what) {
  std::fprintf(stderr, "tarnwick_bench_stages: %s\n", what);
  std::exit(1);
}

void whole_generate(std::string_view text) {
  if (!tarnwick::generate(text)) fail("generate failed");
}

// What the window asks for: the chart and what each of its nodes shows in the source.
void convert_with_node_sources(std::string_view text) {
  if (!tarnwick::convert(text, {.node_sources = true})) fail("convert failed");
}

// generate() taken apart into its stages, in its order.
const char* const kStageNames[] = {
    "syntax parse",         "function lookup", "statement tree",       "placeholders dropped",
    "syntax tree freed",    "UTF-8 check",     "graph built",          "clean-up",
    "statement tree freed", "DOT written",     "graph and text freed",
};

void staged_generate(const std::string& text, StageClock& clock) {
  using namespace tarnwick;
  // Each stage's result, held until the stage that releases it.
  std::optional<std::expected<TreePtr, ConversionError>> tree;
  std::optional<std::expected<TSNode, ConversionError>> body;
  std::optional<Translation> root;
  std::optional<std::expected<Graph, ConversionError>> graph;
  std::optional<std::expected<std::string, ConversionError>> dot;
  clock.step([&] { tree = parse_syntax(tree_sitter_cpp(), text); });
  if (!tree || !*tree) fail("parse failed");
  clock.step([&] { body = find_function_body(ts_tree_root_node((*tree)->get()), text, "main"); });
  if (!*body) fail("no main");
  clock.step([&] {
    const NodePoolScope pool;  // as parse_body() does
    root = translate_body(**body, text, Coverage::Basic);
  });
  if (!*root) fail("translation failed");
  clock.step([&] { remove_dummies(***root); });
  clock.step([&] { tree.reset(); });
  clock.step([&] {
    if (!check_utf8(text)) fail("not UTF-8");
  });
  clock.step([&] { graph = build_graph(***root, text, ""); });
  if (!*graph) fail("graph failed");
  clock.step([&] {
    if (!clean_up(**graph)) fail("clean-up failed");
  });
  clock.step([&] { root.reset(); });  // kept for a failing clean-up's explanation
  clock.step([&] { dot = write_dot(**graph, false); });
  if (!*dot) fail("writer failed");
  clock.step([&] {
    graph.reset();
    dot.reset();
  });
}

// What one run costs a fresh process: its peak resident memory and its page faults.
struct ChildRun {
  double peak_mb = 0;
  long page_faults = 0;
};

// One run of `job` in a child process that makes the text first.
ChildRun run_in_child(std::int64_t statements, void (*job)(std::string_view)) {
  const pid_t child = fork();
  if (child < 0) fail("fork failed");
  if (child == 0) {
    job(tarnwick::testing::bench_source(statements).text);
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail("the measuring child failed");
  }
  return {static_cast<double>(usage.ru_maxrss) / 1024.0, usage.ru_minflt + usage.ru_majflt};
}

struct Peaks {
  ChildRun generate, bare, node_sources;
};

void print_size(std::int64_t statements, const Peaks& peaks, const InstructionCounter& counter) {
  const BenchSource source = tarnwick::testing::bench_source(statements);
  const int repetitions = statements >= 100000 ? 5 : statements >= 10000 ? 10 : 50;
  std::vector<Figure> bare, whole, stages, mapped;
  for (int i = 0; i < repetitions; ++i) {
    StageClock bare_clock(counter, bare);
    bare_clock.step([&] { tarnwick::testing::bare_parse(source.text); });
    StageClock whole_clock(counter, whole);
    whole_clock.step([&] { whole_generate(source.text); });
    StageClock mapped_clock(counter, mapped);
    mapped_clock.step([&] { convert_with_node_sources(source.text); });
    StageClock stage_clock(counter, stages);
    staged_generate(source.text, stage_clock);
  }
  auto mi = [&](std::uint64_t n) { return counter.works() ? static_cast<double>(n) / 1e6 : 0.0; };
  // Run `a` against run `b`, and the peaks of their fresh processes.
  auto compare = [&](const char* what, const Figure& a, const Figure& b, const ChildRun& a_peak,
                     const ChildRun& b_peak) {
    std::printf("  %s: instructions %.3fx, wall time %.3fx; peak RSS %.1f MB / %.1f MB = %.3fx\n",
                what, counter.works() ? static_cast<double>(a.instructions) / b.instructions : 0.0,
                a.milliseconds / b.milliseconds, a_peak.peak_mb, b_peak.peak_mb,
                a_peak.peak_mb / b_peak.peak_mb);
  };
  std::printf(
      "\n%lld statements, %zu bytes (best of %d runs; M instr = million user-space "
      "instructions%s)\n",
      static_cast<long long>(source.statements), source.text.size(), repetitions,
      counter.works() ? "" : ", not countable here");
  std::printf("  %-22s %10s %9s %9s %12s %14s\n", "stage of generate", "M instr", "ms", "CPU ms",
              "page faults", "heap after MB");
  for (std::size_t i = 0; i < stages.size(); ++i) {
    std::printf("  %-22s %10.2f %9.3f %9.3f %12ld %14.1f\n", kStageNames[i],
                mi(stages[i].instructions), stages[i].milliseconds, stages[i].cpu_milliseconds,
                stages[i].page_faults, stages[i].heap_mb);
  }
  const Figure& g = whole[0];
  const Figure& b = bare[0];
  std::printf("  %-22s %10.2f %9.3f %12ld   CPU ms, all threads: %.3f\n", "generate, whole",
              mi(g.instructions), g.milliseconds, g.page_faults, g.cpu_milliseconds);
  std::printf("  %-22s %10.2f %9.3f %12ld   CPU ms, all threads: %.3f\n", "bare parse",
              mi(b.instructions), b.milliseconds, b.page_faults, b.cpu_milliseconds);
  compare("generate / bare parse", g, b, peaks.generate, peaks.bare);
  std::printf(
      "  page faults of a fresh process (making the text too): generate %ld, bare parse %ld\n",
      peaks.generate.page_faults, peaks.bare.page_faults);
  const Figure& m = mapped[0];
  std::printf("  %-22s %10.2f %9.3f\n", "convert, node sources", mi(m.instructions),
              m.milliseconds);
  compare("node sources / generate", m, g, peaks.node_sources, peaks.generate);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoll(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  // The children are forked before this process holds any text or tree of its own, so that
  // each child's peak is its own work's.
  std::vector<Peaks> peaks;
  for (std::int64_t statements : sizes) {
    peaks.push_back({run_in_child(statements, whole_generate),
                     run_in_child(statements, tarnwick::testing::bare_parse),
                     run_in_child(statements, convert_with_node_sources)});
  }
  const InstructionCounter counter;
  for (std::size_t i = 0; i < sizes.size(); ++i) print_size(sizes[i], peaks[i], counter);
  return 0;
}
