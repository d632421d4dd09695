// The statement tree of a long function released beside the writer: nothing of it may change
// what the conversion gives, nor outlive it.
#include "release_beside.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dot_writer.h"
#include "graph/from_ast.h"
#include "mermaid_writer.h"
#include "parser/parse.h"
#include "tarnwick/convert.h"
#include "testing/bench_source.h"
#include "tikz_writer.h"

namespace tarnwick {
namespace {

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
  EXPECT_FALSE(ReleaseBeside(std::make_unique<AstRef>(statement_tree(text)), no_thread).pending());
  EXPECT_FALSE(release_beside(statement_tree(text), kReleaseBesideFromBytes - 1).pending());

  ReleaseBeside first = release_beside(statement_tree(text), kReleaseBesideFromBytes);
  EXPECT_TRUE(first.pending());
  ReleaseBeside moved = std::move(first);
  EXPECT_FALSE(first.pending());
  EXPECT_TRUE(moved.pending());
  moved = release_beside(statement_tree(text), kReleaseBesideFromBytes);  // waits for the first
  EXPECT_TRUE(moved.pending());
  moved.wait();
  EXPECT_FALSE(moved.pending());
  moved.wait();
}

// A long function with `extra` before its last statement and `after` after it.
std::string long_source(std::string_view extra, std::string_view after = "") {
  std::string text = testing::bench_source(12000).text;
  text.insert(text.rfind("  return x;"), extra);
  return text + std::string(after);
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

std::string error_text(const ConversionError& error) {
  return "error " + std::to_string(static_cast<int>(error.kind())) + ": " + error.message();
}

std::string outcome(const std::expected<std::string, ConversionError>& text) {
  return text ? *text : error_text(text.error());
}

// The chart written while the statement tree is still held, as the conversion did before.
std::string chart_with_the_tree_held(std::string_view source, Format format) {
  const AstRef tree = statement_tree(source);
  auto graph = from_ast(tree, source, "");
  if (!graph) return error_text(graph.error());
  switch (format) {
    case Format::Tikz:
      return outcome(write_tikz(*graph));
    case Format::Mermaid:
      return outcome(write_mermaid(*graph));
    case Format::Dot:
      break;
  }
  return outcome(write_dot(*graph, true));  // the default, curved edges
}

// Each chart or error is what the stages give with the tree held until the chart is written.
TEST(ReleaseBeside, ConversionsOfLongFunctionsGiveWhatTheyGaveWithTheTreeHeld) {
  for (const Case& c : long_cases()) {
    ASSERT_GE(c.source.size(), 2 * kReleaseBesideFromBytes) << c.what;
    for (Format format : {Format::Dot, Format::Tikz, Format::Mermaid}) {
      const auto converted = convert(c.source, {.format = format});
      ASSERT_EQ(converted.has_value(), !c.fails) << c.what;
      if (c.what.starts_with("bytes not UTF-8")) continue;  // no chart is made
      // Not EXPECT_EQ: a difference in texts this long would be printed whole.
      EXPECT_TRUE((converted ? converted->text : error_text(converted.error())) ==
                  chart_with_the_tree_held(c.source, format))
          << c.what;
    }
  }
}

std::string outcome(const std::expected<Conversion, ConversionError>& done) {
  if (!done) return error_text(done.error());
  std::string text = done->text;
  for (const ChartNode& node : done->nodes)
    text += node.id + " " + std::to_string(node.source.begin) + "\n";
  return text + std::to_string(done->left_out.size()) + " left out, syntax error " +
         (done->syntax_error ? std::to_string(done->syntax_error->offset) : "none");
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
      EXPECT_TRUE(seen[t][k] == expected[i]) << cases[i].what << " on thread " << t;
    }
  }
}

}  // namespace
}  // namespace tarnwick
