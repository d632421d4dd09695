// The conversion with the list of statements its chart leaves out.
#include "tarnwick/convert.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tarnwick/generate.h"

namespace tarnwick {
namespace {

// Each left-out statement as "DESCRIPTION [KIND] `SOURCE TEXT`", "+" when the option charts it.
std::string left_out_of(std::string_view source, const Options& options = {}) {
  auto done = convert(source, options);
  if (!done) return "error: " + done.error().message();
  std::string out;
  for (const LeftOut& s : done->left_out) {
    out += std::string(s.description) + " [" + std::string(s.kind) + "] `" +
           std::string(source.substr(s.span.offset, s.span.length)) + "`" +
           (s.charted_on_request ? "+" : "") + "\n";
  }
  return out;
}

struct Case {
  std::string_view source;
  std::string_view left_out;
};

TEST(Convert, ListsEveryLeftOutStatementOnceInSourceOrder) {
  const Case cases[] = {
      // Charted as if main always returned 0.
      {"int main() { for (auto x : v) { if (x) return 1; } return 0; }",
       "range-based for loop [for_range_loop] `for (auto x : v) { if (x) return 1; }`+\n"},
      // Wherever they stand: in branches, loop bodies, switch groups, nested blocks.
      {"int main() {\n"
       "  if (a) { throw E(); } else { co_return 1; }\n"
       "  while (b) { co_yield 2; }\n"
       "  switch (c) { case 1: f(); [[fallthrough]]; default: { using std::swap; } }\n"
       "  typedef int T; using U = int; static_assert(sizeof(T) == 4);\n"
       "  struct S { int a; }; enum E { A };\n"
       "  try { f(); } catch (...) {}\n"
       "}",
       "throw statement [throw_statement] `throw E();`+\n"
       "co_return statement [co_return_statement] `co_return 1;`+\n"
       "co_yield statement [co_yield_statement] `co_yield 2;`+\n"
       "attributed statement [attributed_statement] `[[fallthrough]];`+\n"
       "using declaration [using_declaration] `using std::swap;`+\n"
       "typedef [type_definition] `typedef int T;`+\n"
       "alias declaration [alias_declaration] `using U = int;`+\n"
       "static_assert [static_assert_declaration] `static_assert(sizeof(T) == 4);`+\n"
       "struct definition [struct_specifier] `struct S { int a; }`+\n"
       "enum definition [enum_specifier] `enum E { A }`+\n"
       "try statement [try_statement] `try { f(); } catch (...) {}`+\n"},
      // A preprocessor block is one entry, whatever it holds.
      {"int main() {\n#ifdef DEBUG\n  log();\n  for (auto x : v) f(x);\n#else\n  g();\n#endif\n"
       "  return 0;\n}",
       "preprocessor conditional [preproc_ifdef] "
       "`#ifdef DEBUG\n  log();\n  for (auto x : v) f(x);\n#else\n  g();\n#endif`+\n"},
      // Comments, blank lines, braces, syntax errors and directives that are no conditionals.
      {"int main() {\n  // note\n\n  /* more */ {}\n#define N 3\n#pragma once\n  x = = ;\n"
       "  return N;\n}",
       ""},
      // What no option charts is listed too, and said so.
      {"int main() { case 1: f(); }",
       "case label not directly in a switch body [case_statement] `case 1: f();`\n"},
      // Duff's device: a case label inside a loop inside the switch.
      {"int main() { switch (n % 2) { case 0: do { x(); case 1: y(); } while (--n); } }",
       "case label not directly in a switch body [case_statement] `case 1: y();`\n"},
      // A kind that has no place in a function body is named in words too.
      {"int main() { template <class T> struct S {}; }",
       "template declaration [template_declaration] `template <class T> struct S {};`\n"},
      // The case groups of a switch end at the first item that is none.
      {"int main() { switch (c) { case 1: a(); break;\n#ifdef X\n case 2: b(); break;\n#endif\n"
       " case 3: d(); /* c */ } }",
       "rest of a switch body [preproc_ifdef] "
       "`#ifdef X\n case 2: b(); break;\n#endif\n case 3: d(); /* c */`\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(left_out_of(c.source), c.left_out);
  }
}

TEST(Convert, GivesWhatGenerateGivesAndFailsWhenItFails) {
  const std::string_view sources[] = {
      "int main() { for (auto x : v) { if (x) return 1; } return 0; }",
      "int f() { try { g(); } catch (...) {} }",
      // An untranslated statement as an unbraced loop body is an error, as before.
      "int main() { while (a) for (auto x : v) f(x); }",
      "int g() {}",
  };
  for (std::string_view source : sources) {
    SCOPED_TRACE(source);
    for (Format format : {Format::Dot, Format::Tikz, Format::Mermaid}) {
      auto done = convert(source, {.format = format});
      auto text = generate(source, {.format = format});
      ASSERT_EQ(done.has_value(), text.has_value());
      if (text) {
        EXPECT_EQ(done->text, *text);
      } else {
        EXPECT_EQ(done.error().kind(), text.error().kind());
        EXPECT_EQ(done.error().message(), text.error().message());
      }
    }
  }
}

TEST(Convert, ByteRangesCountBytes) {
  const std::string source = "int main() { s = \"\xc3\xa9\"; throw 1; }";
  auto done = convert(source);
  ASSERT_TRUE(done.has_value());
  ASSERT_EQ(done->left_out.size(), 1u);
  EXPECT_EQ(done->left_out[0].span, (DiagnosticSpan{source.find("throw"), 8}));
}

}  // namespace
}  // namespace tarnwick
