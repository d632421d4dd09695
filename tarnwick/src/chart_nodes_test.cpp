// What each node of a chart shows in the source (Conversion::nodes).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tarnwick/convert.h"
#include "tarnwick/generate.h"

namespace tarnwick {
namespace {

// The nodes of a DOT text, in order: each node's id and its label, unescaped. (Read by hand:
// libstdc++'s <regex> does not build warning-free under the sanitizers.) A label may hold line
// breaks, so a node ends where its quoted label does.
std::vector<std::pair<std::string, std::string>> dot_nodes(std::string_view dot) {
  constexpr std::string_view kSink = "{rank = sink; ", kLabel = "label=\"";
  std::vector<std::pair<std::string, std::string>> nodes;
  std::size_t at = 0;
  while (at < dot.size()) {
    std::string_view rest = dot.substr(at);
    if (rest.starts_with(kSink)) rest.remove_prefix(kSink.size());
    const std::size_t id_end = rest.find(' ');
    const std::size_t label = rest.find(kLabel);
    const std::size_t line_end = rest.find('\n');
    if (rest.starts_with('D') && id_end != std::string_view::npos &&
        rest.substr(id_end).starts_with(" [shape=") && label < line_end) {
      std::string text;
      std::size_t i = label + kLabel.size();
      for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == '"') ++i;
        text += rest[i];
      }
      nodes.emplace_back(std::string(rest.substr(0, id_end)), std::move(text));
      rest.remove_prefix(std::min(i, rest.size()));
    }
    const std::size_t next = rest.find('\n');
    if (next == std::string_view::npos) break;
    at = static_cast<std::size_t>(rest.data() - dot.data()) + next + 1;
  }
  return nodes;
}

// The labels of the DOT text's nodes by id, unescaped.
std::map<std::string, std::string> dot_labels(const std::string& dot) {
  std::map<std::string, std::string> labels;
  for (auto& [id, label] : dot_nodes(dot)) labels[id] = std::move(label);
  return labels;
}

// Each node as "LABEL <- SOURCE", in the order of the list; the list's ids must be those of the
// DOT text, each once.
std::vector<std::string> shown(std::string_view source, Options options = {}) {
  options.node_sources = true;
  auto done = convert(source, options);
  if (!done) return {"error: " + done.error().message()};
  std::map<std::string, std::string> labels = dot_labels(done->text);
  std::vector<std::string> out;
  for (const ChartNode& node : done->nodes) {
    auto label = labels.find(node.id);
    if (label == labels.end()) {
      out.push_back("no node " + node.id + " in the text");
      continue;
    }
    const SourceRange r = node.source;
    out.push_back(r.begin <= r.end && r.end <= source.size()
                      ? label->second + " <- " +
                            std::string(source.substr(r.begin, r.end - r.begin))
                      : label->second + " <- out of the source");
    labels.erase(label);
  }
  for (const auto& [id, label] : labels) out.push_back("not listed: " + id + " " + label);
  return out;
}

struct Case {
  std::string_view name;
  std::string_view source;
  std::vector<std::string> shown;  // begin and end first, the rest in any order
  std::string function = "main";
  bool all_statements = false;
};

TEST(ChartNodes, EachNodeShowsItsPartOfTheSource) {
  const Case cases[] = {
      {"statements and jumps",
       "int main(int argc, char **argv)\n{\n  int x = 1;\n  f(\"}\", '\"');\n  return x;\n}\n",
       {"begin <- int main(int argc, char **argv)", "end <- }", "int x = 1; <- int x = 1;",
        "f(\"}\", '\"'); <- f(\"}\", '\"');", "return x; <- return x;"}},
      // A statement that spans lines keeps them; the decision is its condition alone.
      {"if/else if",
       "void f() { if (a > b)\n  x = g(1,\n        2);\n else if (c) y(); else z(); }",
       {"begin <- void f()", "end <- }", "(a > b)? <- (a > b)",
        "x = g(1,\n        2); <- x = g(1,\n        2);", "(c)? <- (c)", "y(); <- y();",
        "z(); <- z();"},
       "f"},
      {"loops",
       "int main() { while (i < 3) { i++; continue; } do { j--; break; } while (j);"
       " for (int k = 0; k < n; ++k) s += k; }",
       {"begin <- int main()", "end <- }", "(i < 3)? <- (i < 3)", "i++; <- i++;",
        "continue <- continue;", "j--; <- j--;", "break <- break;", "(j)? <- (j)",
        "k < n? <- k < n", "int k = 0; <- int k = 0;", "++k <- ++k", "s += k; <- s += k;"}},
      // Without a condition the decision stands for the keyword; empty parts leave no box.
      {"for without parts",
       "int main() { for (;;) { if (d) break; } }",
       {"begin <- int main()", "end <- }", "true? <- for", "(d)? <- (d)", "break <- break;"}},
      {"for with an expression as initializer",
       "int main() { for (i = 0, j = 0; ; i++, j++) x(); }",
       {"begin <- int main()", "end <- }", "true? <- for", "i = 0, j = 0 <- i = 0, j = 0",
        "i++, j++ <- i++, j++", "x(); <- x();"}},
      // Each comparison shows the value of its case label.
      {"switch",
       "int main() { switch (c) { case 1: case 'b': a(); break; default: d(); case X::Y: e(); } }",
       {"begin <- int main()", "end <- }", "(c) == 1? <- 1", "(c) == 'b'? <- 'b'",
        "(c) == X::Y? <- X::Y", "a(); <- a();", "break <- break;", "d(); <- d();", "e(); <- e();"}},
      // A switch's initializer is a box of its own, before the comparisons of the value.
      {"switch with an initializer",
       "int main() { switch (int c = f(); c) { case /* one */ 1: a(); } }",
       {"begin <- int main()", "end <- }", "int c = f(); <- int c = f();", "(c) == 1? <- 1",
        "a(); <- a();"}},
      // A labelled statement's box is the statement, not its label; a goto has no box.
      {"labels and gotos",
       "int main() { again: x++; if (x < 3) goto again; done: return 0; }",
       {"begin <- int main()", "end <- }", "x++; <- x++;", "(x < 3)? <- (x < 3)",
        "return 0; <- return 0;"}},
      {"nested",
       "int main() { for (int i = 0; i < n; i++) { while (a[i]) { if (b) { switch (s) {"
       " case 0: { ret: return 1; } } } } } }",
       {"begin <- int main()", "end <- }", "i < n? <- i < n", "int i = 0; <- int i = 0;",
        "i++ <- i++", "(a[i])? <- (a[i])", "(b)? <- (b)", "(s) == 0? <- 0",
        "return 1; <- return 1;"}},
      // The head runs from where the definition begins, its template line left out, to the
      // body, the blanks before it left out.
      {"template head",
       "template <class T>\nstatic inline T f(T t) \n\n{ return t; }",
       {"begin <- static inline T f(T t)", "end <- }", "return t; <- return t;"},
       "f"},
      // Non-ASCII text before and inside statements: offsets count bytes.
      {"non-ASCII text",
       "// 你好, café, 😀\nint main() { s = \"ß😀\"; return 0; }",
       {"begin <- int main()", "end <- }", "s = \"ß😀\"; <- s = \"ß😀\";", "return 0; <- return 0;"}},
      // The grammar supplies a missing brace, which shows nothing.
      {"unclosed body", "int main() { x();", {"begin <- int main()", "end <- ", "x(); <- x();"}},
      {"range-for, try, throw, preprocessor",
       "int main() {\n  for (auto &v : list) use(v);\n  try { f(); } catch (const E &e) { g(); }"
       " catch (...) { throw; }\n#if DEBUG\n  log();\n#elif X\n  y();\n#endif\n}",
       {"begin <- int main()", "end <- }", "for (auto &v : list)? <- for (auto &v : list)",
        "use(v); <- use(v);", "f(); <- f();", "catch (const E &e)? <- catch (const E &e)",
        "g(); <- g();", "catch (...)? <- catch (...)", "throw; <- throw;",
        "#if DEBUG? <- #if DEBUG", "log(); <- log();", "#elif X? <- #elif X", "y(); <- y();"},
       "main",
       true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got =
        shown(c.source, {.function = c.function, .all_statements = c.all_statements});
    std::sort(got.begin() + std::min<std::size_t>(2, got.size()), got.end());
    std::vector<std::string> want = c.shown;
    std::sort(want.begin() + std::min<std::size_t>(2, want.size()), want.end());
    EXPECT_EQ(got, want) << c.name;
  }
}

// A K&R definition's head runs from its name's line through the parameter declarations, and
// nothing before it in the file.
TEST(ChartNodes, KAndRHeadIsItsOwn) {
  const std::string_view source = "int f() { return 1; }\nint old(a)\nint a;\n{ return a; }";
  EXPECT_EQ(shown(source, {.function_at = source.find("int old")}),
            (std::vector<std::string>{"begin <- int old(a)\nint a;", "end <- }",
                                      "return a; <- return a;"}));
}

// The nodes come in the order of the text's node lines, begin and end first.
TEST(ChartNodes, ListedInTheOrderOfTheText) {
  const std::string_view source = "int main() { if (a) { x(); } else y(); while (b) z(); }";
  auto done = convert(source, {.node_sources = true});
  ASSERT_TRUE(done) << done.error().message();
  std::vector<std::string> ids, in_text;
  for (const ChartNode& node : done->nodes) ids.push_back(node.id);
  for (const auto& [id, label] : dot_nodes(done->text)) in_text.push_back(id);
  EXPECT_EQ(ids, in_text);
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], "D0");
  EXPECT_EQ(ids[1], "D1");
}

// Asking for the nodes changes no output; every format names the same nodes; not asking gives
// no list.
TEST(ChartNodes, TextIsTheSameWithOrWithoutThem) {
  const std::string_view source =
      "int main() { for (int i = 0; i < 3; i++) { switch (i) { case 1: f(); } } return 0; }";
  auto dot = convert(source, {.node_sources = true});
  ASSERT_TRUE(dot);
  for (Format format : {Format::Dot, Format::Tikz, Format::Mermaid}) {
    auto plain = convert(source, {.format = format});
    auto mapped = convert(source, {.format = format, .node_sources = true});
    ASSERT_TRUE(plain && mapped);
    EXPECT_EQ(mapped->text, plain->text);
    EXPECT_EQ(mapped->text, *generate(source, {.format = format}));
    EXPECT_TRUE(plain->nodes.empty());
    EXPECT_EQ(mapped->nodes, dot->nodes);
  }
}

// A failing conversion fails the same way when the nodes are asked for.
TEST(ChartNodes, FailuresAreThoseOfGenerate) {
  for (std::string_view source : {"int main() { break; }", "int main() { goto nowhere; }",
                                  "int f() {}", "int main() { x = \"\xff\"; }"}) {
    auto plain = generate(source);
    auto mapped = convert(source, {.node_sources = true});
    ASSERT_FALSE(plain);
    ASSERT_FALSE(mapped) << source;
    EXPECT_EQ(mapped.error().message(), plain.error().message());
  }
}

}  // namespace
}  // namespace tarnwick
