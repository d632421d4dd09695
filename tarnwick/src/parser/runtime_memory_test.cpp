#include "parser/runtime_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "parser/grammar.h"
#include "parser/syntax_tree.h"
#include "tarnwick/generate.h"
#include "testing/bench_source.h"
#include "testing/nested_source.h"

namespace tarnwick {
namespace {

using testing::nested;

// The allocation numbers to fail in a conversion that makes `total` runtime allocations: every
// one of the first ones, where the parser and scanner are made, then ever wider steps, and one
// past the last.
std::vector<std::uint64_t> failing_allocations(std::uint64_t total) {
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t n = 1; n <= total; n += n < 64 ? 1 : n / 16) numbers.push_back(n);
  numbers.push_back(total);
  numbers.push_back(total + 1);  // never comes
  return numbers;
}

// The chart, or the error's message: what a conversion gives, to compare.
std::string outcome(const std::expected<std::string, ConversionError>& result) {
  return result ? *result : "error: " + std::string(result.error().message());
}

struct Conversion {
  std::string what;
  std::string source;
};

// A raw string makes the grammar's scanner keep state of its own (the delimiter).
const char kRawStrings[] = R"src(
#include <string>
template <class T> struct Box { T value; };
int main() {
  std::string a = R"long(text ) with "quotes" )long";
  Box<int> b{1};
  for (int i = 0; i < 3; ++i) { if (a.size() > i) b.value += i; else break; }
  switch (b.value) { case 1: return 1; default: break; }
  return R"(x)"[0];
}
)src";

// The runtime's allocations failing one at a time, anywhere in a parse (where its objects are
// left half made) or in the walks over the tree after it: each conversion then fails with
// OutOfMemory, and releases all it took (the AddressSanitizer build finds what it leaks or frees
// twice). A conversion in which the failing allocation never comes gives the usual chart.
TEST(RuntimeAllocationFailure, EndsTheConversionWithOutOfMemory) {
  const Conversion conversions[] = {
      {"a thousand statements", testing::bench_source(1000).text},
      {"raw strings and templates", kRawStrings},
      {"nested ifs", nested(20'000, "if (a) ", "x++;", "")},
      {"nested blocks", nested(20'000, "{ x++; ", "", "}")},
      {"blocks never closed", nested(20'000, "{ x++; ", "", "")},
      {"a broken function", "int main() { if (x { while ) ] x++; } int f( {"},
  };
  for (const Conversion& conversion : conversions) {
    SCOPED_TRACE(conversion.what);
    const std::string expected = outcome(generate(conversion.source));
    const std::uint64_t before = detail::runtime_allocations();
    ASSERT_EQ(outcome(generate(conversion.source)), expected);
    const std::uint64_t total = detail::runtime_allocations() - before;
    ASSERT_GT(total, 0u);
    for (const std::uint64_t nth : failing_allocations(total)) {
      SCOPED_TRACE("allocation " + std::to_string(nth) + " of " + std::to_string(total));
      const std::uint64_t start = detail::runtime_allocations();
      detail::fail_runtime_allocation(nth);
      const auto result = generate(conversion.source);
      const bool failed = detail::runtime_allocations() - start >= nth;
      detail::fail_runtime_allocation(0);
      if (failed) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), ErrorKind::OutOfMemory);
      } else {
        EXPECT_EQ(outcome(result), expected);
      }
    }
  }
}

TEST(RuntimeAllocationFailure, ThrowsOutsideAParse) {
  auto tree = parse_syntax(tree_sitter_cpp(), "int main() { return 0; }");
  ASSERT_TRUE(tree);
  const TSNode root = ts_tree_root_node(tree->get());
  detail::fail_runtime_allocation(1);
  EXPECT_THROW(ts_tree_cursor_new(root), std::bad_alloc);
  // Nothing is left failing, and nothing half made.
  TSTreeCursor cursor = ts_tree_cursor_new(root);
  EXPECT_TRUE(ts_tree_cursor_goto_first_child(&cursor));
  EXPECT_STREQ(ts_node_type(ts_tree_cursor_current_node(&cursor)), "function_definition");
  ts_tree_cursor_delete(&cursor);
}

// Parsers and trees used without a parse_syntax around them, as other code in the process may
// use the runtime: their blocks are plain ones, freed by the runtime, on any thread.
TEST(RuntimeMemory, LeavesOtherUsesOfTheRuntimeAlone) {
  const std::string source = testing::bench_source(200).text;
  TSParser* parser = ts_parser_new();
  ASSERT_TRUE(ts_parser_set_language(parser, tree_sitter_cpp()));
  TSTree* bare = ts_parser_parse_string(parser, nullptr, source.data(),
                                        static_cast<std::uint32_t>(source.size()));
  ts_parser_delete(parser);
  auto held = parse_syntax(tree_sitter_cpp(), source);
  ASSERT_TRUE(held);
  const TSNode bare_root = ts_tree_root_node(bare);
  const TSNode held_root = ts_tree_root_node(held->get());
  EXPECT_EQ(ts_node_end_byte(bare_root), ts_node_end_byte(held_root));
  EXPECT_EQ(ts_node_child_count(bare_root), ts_node_child_count(held_root));
  EXPECT_FALSE(ts_node_has_error(bare_root));
  std::thread([bare] { ts_tree_delete(bare); }).join();
}

// Conversions on several threads at once, some with their allocations failing: each thread's
// parse holds its own memory, and a tree may be released on another thread than its parse's.
TEST(RuntimeMemory, ParsesOnSeveralThreadsAtOnce) {
  const std::string source = testing::bench_source(500).text;
  const auto expected = generate(source);
  ASSERT_TRUE(expected);
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::uint64_t round = 1; round <= 20; ++round) {
        if (t % 2 == 1) detail::fail_runtime_allocation(round * 37);
        const auto result = generate(source);
        detail::fail_runtime_allocation(0);
        const bool right = t % 2 == 1 ? !result && result.error().kind() == ErrorKind::OutOfMemory
                                      : result && *result == *expected;
        if (!right) ++wrong[t];
        auto tree = parse_syntax(tree_sitter_cpp(), source);
        if (!tree)
          ++wrong[t];
        else
          std::thread([held = std::move(*tree)] {}).join();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tarnwick
