// The `tarnwick` command on deeply nested source with little address space: it converts, or
// fails with a message and status 1; it never dies of a signal (an overflowing stack, an
// exception that escapes).
#include <gtest/gtest.h>

#include <string>

#include "testing/nested_source.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

using testing::nested;
using testing::run_process;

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
    const auto unlimited = run_process({TARNWICK_COMMAND, source.string()});
    ASSERT_EQ(unlimited.status, 0) << shape.what << ": " << unlimited.err;
    // From too little to load the source to enough for the whole conversion, in KiB.
    for (int limit = 100'000; limit <= 600'000; limit += 50'000) {
      const auto run =
          run_process({"sh", "-c", "ulimit -v " + std::to_string(limit) + " && exec \"$0\" \"$1\"",
                       TARNWICK_COMMAND, source.string()});
      SCOPED_TRACE(std::string(shape.what) + " under ulimit -v " + std::to_string(limit));
      if (run.status == 0) {
        EXPECT_EQ(run.out, unlimited.out);
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        // The conversion's error, the command's own when reading or writing runs out, or the
        // tree-sitter runtime's, which ends the program when it runs out.
        const std::string file = source.string();
        EXPECT_TRUE(run.err == file + ": error: out of memory\n" + file +
                                   ": note: the source, or how deep it nests, takes more memory "
                                   "than there is\n" ||
                    run.err == "tarnwick: out of memory\n" ||
                    run.err.starts_with("tree-sitter failed to "))
            << run.err;
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
