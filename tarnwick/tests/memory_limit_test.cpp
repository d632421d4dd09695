// The `tarnwick` command with little address space, on deeply nested source and on a long
// function: it converts, or fails with its out-of-memory message and status 1; it never dies of
// a signal (an overflowing stack, an exception that escapes) and never lets the tree-sitter
// runtime end it with a message of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/bench_source.h"
#include "testing/nested_source.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

using testing::nested;
using testing::run_process;

struct LimitedRuns {
  int ran_out_converting = 0;  // runs that failed with the conversion's out-of-memory error
};

// Runs the command on `source` under each `ulimit -v` of `limits_kib` (in KiB), and checks that
// each run converts as an unlimited run does or fails with an out-of-memory message.
LimitedRuns run_with_limits(const std::filesystem::path& source,
                            const std::vector<int>& limits_kib) {
  const auto unlimited = run_process({TARNWICK_COMMAND, source.string()});
  EXPECT_EQ(unlimited.status, 0) << unlimited.err;
  const std::string file = source.string();
  const std::string conversion_ran_out =
      file + ": error: out of memory\n" + file +
      ": note: the source, or how deep it nests, takes more memory than there is\n";
  LimitedRuns runs;
  for (const int limit : limits_kib) {
    const auto run =
        run_process({"sh", "-c", "ulimit -v " + std::to_string(limit) + " && exec \"$0\" \"$1\"",
                     TARNWICK_COMMAND, file});
    SCOPED_TRACE(file + " under ulimit -v " + std::to_string(limit));
    if (run.status == 0) {
      EXPECT_EQ(run.out, unlimited.out);
      EXPECT_EQ(run.err, "");
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    // The conversion's error, or the command's own when reading or writing runs out.
    if (run.err == conversion_ran_out) ++runs.ran_out_converting;
    EXPECT_TRUE(run.err == conversion_ran_out || run.err == "tarnwick: out of memory\n") << run.err;
  }
  return runs;
}

TEST(CommandWithLittleMemory, DeepNestingConvertsOrFailsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than these limits allow";
#endif
  testing::TempDir dir;
  struct Shape {
    std::string_view what, open, inner, close;
  };
  const Shape shapes[] = {{"ifs", "if (a) ", "x++;", ""}, {"blocks", "{ x++; ", "", "}"}};
  for (const Shape& shape : shapes) {
    const auto source = dir.path() / (std::string(shape.what) + ".cpp");
    testing::write_file(source, nested(100'000, shape.open, shape.inner, shape.close));
    // From too little to load the source to enough for the whole conversion, in KiB.
    std::vector<int> limits;
    for (int limit = 100'000; limit <= 600'000; limit += 50'000) limits.push_back(limit);
    run_with_limits(source, limits);
  }
}

// A long function takes the parser's memory: tree-sitter's allocations failing end the
// conversion with its error, never the program.
TEST(CommandWithLittleMemory, LongFunctionRunsOutParsingWithTheConversionsMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than these limits allow";
#endif
  testing::TempDir dir;
  const auto source = dir.path() / "long.cpp";
  testing::write_file(source, testing::bench_source(100'000).text);
  // Too little for the parse: the runtime's allocations fail, the command runs on.
  const LimitedRuns runs = run_with_limits(source, {50'000, 75'000, 100'000, 150'000, 200'000});
  EXPECT_GT(runs.ran_out_converting, 0);
}

}  // namespace
}  // namespace tarnwick
