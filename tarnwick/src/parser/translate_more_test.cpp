/*
 * Checks which trees come out for the statements that only Coverage::All translates, such as
 * range-based for, try and preprocessor conditionals. tree_of puts a body behind `int main() `,
 * runs parse_function and prints the tree left after clean-up, so a test row is a body and its
 * expected text. The last test calls parse_function directly, since it looks at the kind of the
 * error.
 */
#include "parser/translate_more.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parser/parse.h"
#include "parser/testing/ast_printer.h"

namespace tarnwick {
namespace {

using testing::print_ast;

// The cleaned-up statement tree of `int main() BODY`, all statements translated.
std::string tree_of(std::string_view body, Coverage coverage = Coverage::All) {
  const std::string source = "int main() " + std::string(body);
  auto parsed = parse_function(source, std::nullopt, coverage);
  // A failed parse comes back as text, so the comparison fails with the message instead of reading
  // a body that is not there.
  if (!parsed) return "error: " + parsed.error().message();
  return print_ast(*parsed->body);
}

struct Case {
  std::string_view body;
  std::string_view tree;
};

// Struct and enum texts end at the closing brace: the specifier's node does not cover the
// semicolon after it, which is an anonymous token of the block and is left out.
TEST(TranslateMore, EveryStatementKindBecomesANode) {
  const Case cases[] = {
      // The head runs from "for" to ")"; an unbraced body is translated like any other.
      {"{ for (const auto &[k, v] : m) f(k); }",
       "Compound\n  RangeFor \"for (const auto &[k, v] : m)\"\n    Simple \"f(k);\"\n"},
      {"{ for (auto x : {1, 2}) /* c */ { break; } }",
       "Compound\n  RangeFor \"for (auto x : {1, 2})\"\n    Compound\n      Break \"break\"\n"},
      {"{ try { f(); } catch (const E &e) { g(); } catch (...) {} }",
       "Compound\n  Try handlers [\"catch (const E &e)\", \"catch (...)\"]\n"
       "    Compound\n      Simple \"f();\"\n    Compound\n      Simple \"g();\"\n    Compound\n"},
      // Leaving like return, going on like a declaration.
      {"{ throw; throw E(1); co_return; co_yield x; }",
       "Compound\n  Return \"throw;\"\n  Return \"throw E(1);\"\n  Return \"co_return;\"\n"
       "  Simple \"co_yield x;\"\n"},
      {"{ using std::swap; using T = int; typedef int U; static_assert(N > 0, \"N\"); }",
       "Compound\n  Simple \"using std::swap;\"\n  Simple \"using T = int;\"\n"
       "  Simple \"typedef int U;\"\n  Simple \"static_assert(N > 0, \\\"N\\\");\"\n"},
      {"{ struct S { int a; }; enum E { A }; }",
       "Compound\n  Simple \"struct S { int a; }\"\n  Simple \"enum E { A }\"\n"},
      // Attributes vanish.
      {"{ [[likely]] if (a) b(); [[fallthrough]]; }",
       "Compound\n  If \"(a)\"\n    Simple \"b();\"\n  Simple \";\"\n"},
      // #elif is the alternative of its #if, #else the last one; comments inside are dropped.
      {"{\n#if X > 1\n  a(); // why\n#elif defined(Y)\n  b();\n#else\n  c();\n#endif\n}",
       "Compound\n  If \"#if X > 1\"\n    Compound\n      Simple \"a();\"\n"
       "    If \"#elif defined(Y)\"\n      Compound\n        Simple \"b();\"\n"
       "      Compound\n        Simple \"c();\"\n"},
      {"{\n#ifndef NDEBUG\n  for (auto x : v) check(x);\n#endif\n}",
       "Compound\n  If \"#ifndef NDEBUG\"\n    Compound\n"
       "      RangeFor \"for (auto x : v)\"\n        Simple \"check(x);\"\n"},
      // What is no statement stays out.
      {"{ /* c */\n#define N 1\n#pragma once\n}", "Compound\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(tree_of(c.body), c.tree);
  }
}

TEST(TranslateMore, BasicCoverageLeavesThemPlaceholders) {
  // The four statements become Dummies, which clean-up drops from a block.
  EXPECT_EQ(tree_of("{ for (auto x : v) f(x); try {} catch (...) {} throw 1;\n#ifdef A\n#endif\n}",
                    Coverage::Basic),
            "Compound\n");
  // As the body of a loop the Dummy stays, so the While keeps a child.
  EXPECT_EQ(tree_of("{ while (a) for (auto x : v) f(x); }", Coverage::Basic),
            "Compound\n  While \"(a)\"\n    Dummy\n");
}

TEST(TranslateMore, TextsMustBeUtf8) {
  // The byte 0xff occurs in no UTF-8 text; here it sits in the loop head, the catch parameter and
  // the directive's condition.
  for (std::string_view body :
       {"{ for (auto x : \"\xff\") f(x); }", "{ try {} catch (char c = '\xff') {} }",
        "{\n#if A == '\xff'\n#endif\n}"}) {
    SCOPED_TRACE(body);
    auto parsed = parse_function("int main() " + std::string(body), std::nullopt, Coverage::All);
    // error() may only be read on a failed result, so a body that parses ends the test here.
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().kind(), ErrorKind::NodeTextNotUtf8);
  }
}

}  // namespace
}  // namespace tarnwick
