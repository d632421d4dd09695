// The syntax tree and the statement tree of a long text released beside the conversion: nothing
// of it may change what the conversion gives, nor outlive it.
#include "release_beside.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "parser/grammar.h"
#include "parser/parse.h"
#include "parser/syntax_tree.h"
#include "tarnwick/convert.h"
#include "tarnwick/generate_all.h"
#include "testing/bench_source.h"

namespace tarnwick {
namespace {

TreePtr parsed_tree(std::string_view text) {
  auto parser = make_parser(tree_sitter_cpp());
  EXPECT_TRUE(parser.has_value());
  auto tree = parse_syntax(**parser, text);
  EXPECT_TRUE(tree.has_value());
  return std::move(*tree);
}

AstRef statement_tree(std::string_view text) {
  auto parsed = parse(text, std::nullopt);
  EXPECT_TRUE(parsed.has_value());
  return std::move(*parsed);
}

bool no_thread(pthread_t&, void* (*)(void*), void*) {
  return false;
}

// Without a thread a tree goes at once (the sanitizer builds see it leak otherwise); with one,
// the handle waits for it, also when it is moved or replaced.
TEST(ReleaseBeside, GoesAtOnceWithoutAThreadAndIsWaitedForWithOne) {
  const std::string text = testing::bench_source(200).text;
  EXPECT_FALSE(ReleaseBeside(parsed_tree(text), no_thread).pending());
  EXPECT_FALSE(release_beside(parsed_tree(text), kReleaseBesideFromBytes - 1).pending());
  EXPECT_FALSE(release_beside(statement_tree(text), kReleaseBesideFromBytes - 1).pending());
  EXPECT_FALSE(ReleaseBeside(std::make_unique<AstRef>(statement_tree(text)), no_thread).pending());

  ReleaseBeside first = release_beside(parsed_tree(text), kReleaseBesideFromBytes);
  EXPECT_TRUE(first.pending());
  ReleaseBeside moved = std::move(first);
  EXPECT_FALSE(first.pending());
  EXPECT_TRUE(moved.pending());
  // Waits for the syntax tree, takes on the statement tree.
  moved = release_beside(statement_tree(text), kReleaseBesideFromBytes);
  EXPECT_TRUE(moved.pending());
  moved.wait();
  EXPECT_FALSE(moved.pending());
  moved.wait();
}

// A long function with `extra` before its last statement and `after` after it.
std::string long_source(std::string_view extra, std::string_view after = "") {
  std::string text = testing::bench_source(4000).text;
  text.insert(text.rfind("  return x;"), extra);
  return text + std::string(after);
}

std::string outcome(const std::expected<Conversion, ConversionError>& done) {
  if (!done)
    return "error " + std::to_string(static_cast<int>(done.error().kind())) + ": " +
           done.error().message();
  std::string text = done->text;
  for (const ChartNode& node : done->nodes)
    text += node.id + " " + std::to_string(node.source.begin) + "\n";
  return text + std::to_string(done->left_out.size()) + " left out, syntax error " +
         (done->syntax_error ? std::to_string(done->syntax_error->offset) : "none");
}

struct Case {
  std::string_view what;
  std::string source;
  bool fails = false;
};

std::vector<Case> long_cases() {
  return {
      {"charted", long_source("")},
      {"a syntax error", long_source("  x = (;\n")},
      {"left out with all statements off", long_source("  try { x++; } catch (...) {}\n")},
      {"a jump to a label no statement carries", long_source("  goto nowhere;\n"), true},
      {"a label defined twice", long_source("L0: x++;\n"), true},
      {"bytes not UTF-8 after the function", long_source("", "// \xff\n"), true},
  };
}

// Each text, error or list is what the charts of one parse give, whose tree lives through them.
TEST(ReleaseBeside, ConversionsOfLongTextsGiveWhatChartsOfOneParseGive) {
  for (const Case& c : long_cases()) {
    ASSERT_GE(c.source.size(), 2 * kReleaseBesideFromBytes) << c.what;
    for (Format format : {Format::Dot, Format::Tikz, Format::Mermaid}) {
      const Options options{.format = format};
      const auto converted = convert(c.source, options);
      const std::vector<FunctionChart> charts = generate_all(c.source, options);
      ASSERT_EQ(charts.size(), 1u) << c.what;
      const FunctionChart& chart = charts[0];
      ASSERT_EQ(converted.has_value(), !c.fails) << c.what;
      ASSERT_EQ(chart.chart.has_value(), !c.fails) << c.what;
      if (converted) {
        EXPECT_EQ(converted->text, *chart.chart) << c.what;
        EXPECT_EQ(converted->left_out, chart.left_out) << c.what;
        EXPECT_EQ(converted->syntax_error, chart.syntax_error) << c.what;
      } else {
        EXPECT_EQ(converted.error().kind(), chart.chart.error().kind()) << c.what;
        EXPECT_EQ(converted.error().message(), chart.chart.error().message()) << c.what;
      }
    }
  }
}

// As the command's jobs and the window convert: several conversions at once, each releasing
// its tree beside it, give what one at a time gives.
TEST(ReleaseBeside, ConversionsOnManyThreadsGiveWhatOneAtATimeGives) {
  const std::vector<Case> cases = long_cases();
  const Options options{.node_sources = true};
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(outcome(convert(c.source, options)));

  constexpr std::size_t kThreads = 6;
  std::vector<std::vector<std::string>> seen(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
          const Case& c = cases[(i + t) % cases.size()];  // different cases side by side
          seen[t].push_back(outcome(convert(c.source, options)));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), 2 * cases.size());
    for (std::size_t k = 0; k < seen[t].size(); ++k) {
      const std::size_t i = (k % cases.size() + t) % cases.size();
      EXPECT_EQ(seen[t][k], expected[i]) << cases[i].what << " on thread " << t;
    }
  }
}

}  // namespace
}  // namespace tarnwick
