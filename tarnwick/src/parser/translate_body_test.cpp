#include "parser/translate_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "error_payload.h"
#include "parser/parse.h"
#include "parser/testing/ast_printer.h"
#include "parser/testing/syntax_fixture.h"
#include "tarnwick/convert.h"
#include "tarnwick/functions.h"
#include "testing/bench_source.h"

namespace tarnwick {
namespace {

using testing::print_ast;
using testing::SyntaxFixture;

// Everything the parser makes of one function: the tree with its ranges and labels, the
// statements left out and the first syntax error; or the error.
std::string parsed_in_full(std::string_view source, std::size_t definition, Coverage coverage) {
  auto parsed = parse_at(source, definition, coverage);
  if (!parsed) return "error: " + parsed.error().message();
  std::string text = print_ast(*parsed->body, true);
  for (const LeftOut& left : parsed->left_out) {
    text += "left out " + std::string(left.kind) + " @" + std::to_string(left.span.offset) + "+" +
            std::to_string(left.span.length) + "\n";
  }
  if (parsed->syntax_error) text += "syntax error @" + std::to_string(parsed->syntax_error->offset);
  return text;
}

// Slicings that cut even small bodies into several slices, and more slices than statements.
constexpr BodySlicing kSlicings[] = {{2, 1}, {3, 1}, {4, 1}, {64, 1}};

// The parse of every function of `source`, in both coverages, sliced each way as in one piece.
void expect_slicings_agree(std::string_view source) {
  for (const FunctionInfo& function : list_functions(source)) {
    for (const Coverage coverage : {Coverage::Basic, Coverage::All}) {
      SCOPED_TRACE(function.name + (coverage == Coverage::All ? ", all statements" : ""));
      std::string whole;
      {
        const ScopedBodySlicing one({1, 0});
        whole = parsed_in_full(source, function.definition.begin, coverage);
      }
      for (const BodySlicing& slicing : kSlicings) {
        SCOPED_TRACE(slicing.threads);
        const ScopedBodySlicing sliced(slicing);
        EXPECT_EQ(parsed_in_full(source, function.definition.begin, coverage), whole);
      }
    }
  }
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TranslateBody, SlicedAsInOnePieceOnShapesThatStraddleSlices) {
  const std::string many_small = [] {
    std::string text = "int main() {\n";
    for (int i = 0; i < 300; ++i) text += "  x" + std::to_string(i) + " = " + "f(i);\n";
    return text + "}\n";
  }();
  const std::string_view cases[] = {
      "int main() {}",
      "int main() { /* only a comment */ }",
      // One statement holding nearly all bytes: every cut falls inside it.
      "int main() { if (a) { b(); c(); d(); e(); f(); g(); h(); } }",
      // Labels and gotos on both sides of any cut; a case group split from its switch's end.
      "int main() { L1: a(); goto L2; switch (x) { case 1: b(); case 2: c(); break; }\n"
      "  L2: L3: d(); goto L1; ; ; e(); return 0; }",
      // Anonymous tokens, a syntax error, a missing closing brace.
      "int main() { ; a(); x = ; ; b(); #if X\n c();\n#endif\n d();",
      "int f(a) int a; { a++; a--; return a; }",
      "int main() try { a(); b(); } catch (...) { c(); }",
      many_small,
  };
  for (const std::string_view source : cases) {
    SCOPED_TRACE(source.substr(0, 60));
    ASSERT_FALSE(list_functions(source).empty());
    expect_slicings_agree(source);
  }
}

TEST(TranslateBody, SlicedAsInOnePieceOnTheFuzzSeeds) {
  const std::filesystem::path corpus = TARNWICK_SOURCE_DIR "/tarnwick/fuzz/corpus";
  std::size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string seed = file_text(entry.path());
    // The fuzzer reads the first byte as its options; the whole seed is a source too.
    expect_slicings_agree(seed);
    if (!seed.empty()) expect_slicings_agree(std::string_view(seed).substr(1));
    ++seeds;
  }
  EXPECT_GT(seeds, 0u) << "no seeds in " << corpus;
}

// What convert() gives, all of it.
std::string converted_in_full(std::string_view source, const Options& options) {
  auto converted = convert(source, options);
  if (!converted) return "error: " + converted.error().message();
  std::string text = converted->text;
  for (const LeftOut& left : converted->left_out) {
    text += std::string(left.kind) + " @" + std::to_string(left.span.offset) + "\n";
  }
  for (const ChartNode& node : converted->nodes) {
    text += node.id + " " + std::to_string(node.source.begin) + ".." +
            std::to_string(node.source.end) + "\n";
  }
  return text;
}

TEST(TranslateBody, ChartOfALargeFunctionIsTheSameOnSeveralThreads) {
  const std::string source = tarnwick::testing::bench_source(20000).text;
  const Options options[] = {
      {.node_sources = true},
      {.format = Format::Tikz, .all_statements = true},
  };
  for (const Options& o : options) {
    std::string whole;
    {
      const ScopedBodySlicing one({1, 0});
      whole = converted_in_full(source, o);
    }
    ASSERT_FALSE(whole.starts_with("error"));
    const ScopedBodySlicing sliced({4, 1});
    EXPECT_EQ(converted_in_full(source, o), whole);
  }
}

TEST(TranslateBody, FailsWithTheFirstErrorInSourceOrder) {
  // Statements whose texts are not UTF-8 at the given lines, out of 400: in one slice or in
  // several, the first of them is the error.
  const std::vector<int> bad_lines[] = {{390}, {5}, {110, 390}, {210, 220, 399}, {0, 399}};
  for (const std::vector<int>& bad : bad_lines) {
    SCOPED_TRACE(bad.front());
    std::string source = "int main() {\n";
    std::size_t first_bad = 0;
    for (int line = 0; line < 400; ++line) {
      const bool is_bad = std::ranges::find(bad, line) != bad.end();
      if (is_bad && first_bad == 0) first_bad = source.size() + 2;
      source += is_bad ? "  f(\"\xff\");\n" : "  g(1);\n";
    }
    source += "}\n";
    for (const BodySlicing& slicing : kSlicings) {
      SCOPED_TRACE(slicing.threads);
      const ScopedBodySlicing sliced(slicing);
      auto parsed = parse_function(source, std::nullopt, Coverage::Basic);
      ASSERT_FALSE(parsed);
      const auto* not_utf8 = payload_if<error::NodeTextNotUtf8>(parsed.error());
      ASSERT_NE(not_utf8, nullptr);
      EXPECT_EQ(not_utf8->node_start, first_bad);
    }
  }
}

TEST(ChildCursor, ChildReachingEachByteIsTheOneTreeSitterCounts) {
  std::string long_block = "int main() {";
  for (int i = 0; i < 200; ++i) long_block += " a" + std::to_string(i) + "(); // c\n";
  long_block += "}";
  const std::string_view cases[] = {
      "int main() { a(); ; /* c */ if (x) b(); }",
      "int main() { x = ; y(); }",  // an ERROR node
      "int main() { a(); b(); ",    // a missing brace
      long_block,
  };
  for (const std::string_view source : cases) {
    SCOPED_TRACE(source.substr(0, 40));
    const SyntaxFixture fixture{std::string(source)};
    const TSNode block = fixture.first("compound_statement");
    ASSERT_FALSE(ts_node_is_null(block));
    std::vector<TSNode> children;
    for (std::uint32_t i = 0; i < ts_node_child_count(block); ++i) {
      children.push_back(ts_node_child(block, i));
    }
    const auto count = static_cast<std::uint32_t>(children.size());
    ASSERT_GT(count, 0u);
    for (std::uint32_t at = ts_node_start_byte(block); at <= ts_node_end_byte(block) + 1; ++at) {
      SCOPED_TRACE(at);
      const auto reaching = std::ranges::find_if(
          children, [at](TSNode child) { return ts_node_end_byte(child) >= at; });
      const auto expected = static_cast<std::uint32_t>(reaching - children.begin());
      ChildCursor cursor(block);
      const std::optional<std::uint32_t> index = cursor.child_reaching(at);
      if (expected == count) {
        EXPECT_FALSE(index);
        continue;
      }
      ASSERT_EQ(index, expected);
      // From there on, the walk meets each child ts_node_child gives, up to the kept count.
      const std::uint32_t kept = std::min(3u, count - expected);
      cursor.keep(kept);
      std::uint32_t walked = 0;
      do {
        EXPECT_TRUE(ts_node_eq(cursor.node(), children[expected + walked]));
        ++walked;
      } while (cursor.next_sibling());
      EXPECT_EQ(walked, kept);
    }
  }
}

}  // namespace
}  // namespace tarnwick
