/*
 * Checks translate_statement and dispatch_statement without the clean-up, so that placeholders
 * still show as Dummy lines. translated_body parses a body as that of `int main()`, translates its
 * block with Coverage::Basic and prints the result. Tests of byte ranges or of an error value set
 * up the syntax tree themselves.
 */
#include "parser/translate_statement.h"
#include "error_payload.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "error_payload.h"
#include "parser/testing/ast_printer.h"
#include "parser/testing/syntax_fixture.h"

namespace tarnwick {
namespace {

using testing::print_result;
using testing::SyntaxFixture;

// The untouched translation (before clean-up) of the body of `int main()`.
std::string translated_body(std::string_view body) {
  SyntaxFixture syntax("int main() " + std::string(body));
  TSNode block = syntax.first("compound_statement");
  // Without a block the test fails on this string, and no null node is translated.
  if (ts_node_is_null(block)) return "no block";
  return print_result(translate_statement(block, syntax.source(), Coverage::Basic));
}

// In the first table `tree` is the whole printout; the later ones leave out the Compound line and
// the last line break, which their loops add.
struct Case {
  std::string_view body;
  std::string_view tree;
};

TEST(TranslateStatement, BlocksKeepTheirNamedChildrenInOrder) {
  const Case cases[] = {
      // The brace tokens are left out; comments become placeholders.
      {"{}", "Compound\n"},
      {"{ x(); }", "Compound\n  Simple \"x();\"\n"},
      {"{ /* a */ x(); // b\n}", "Compound\n  Dummy\n  Simple \"x();\"\n  Dummy\n"},
      {"{ { x(); } }", "Compound\n  Compound\n    Simple \"x();\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(translated_body(c.body), c.tree);
  }
}

// Break and Continue get a fixed text, so `break ;` gives "break", while `return;` keeps its
// semicolon. A Goto carries only the text of its label.
TEST(TranslateStatement, SimpleAndJumpStatements) {
  const Case cases[] = {
      {"{ x++; }", "Simple \"x++;\""},
      {"{ int y = 0, z; }", "Simple \"int y = 0, z;\""},
      {"{ ; }", "Simple \";\""},
      // Texts are the node's bytes exactly: line breaks and comments inside stay.
      {"{ int y = /* one */\n\t2 ; }", "Simple \"int y = /* one */\\n\\t2 ;\""},
      // A missing token adds nothing to the text.
      {"{ return x }", "Return \"return x\""},
      {"{ return a + b; }", "Return \"return a + b;\""},
      {"{ return; }", "Return \"return;\""},
      {"{ break ; }", "Break \"break\""},
      {"{ continue /* c */ ; }", "Continue \"continue\""},
      {"{ goto retry; }", "Goto \"retry\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(translated_body(c.body), "Compound\n  " + std::string(c.tree) + "\n");
  }
}

TEST(TranslateStatement, LabelsGoOnTheInnerStatementOutermostFirst) {
  const Case cases[] = {
      {"{ retry: x++; }", "Simple \"x++;\" labels [\"retry\"]"},
      {"{ a: b: x = 1; }", "Simple \"x = 1;\" labels [\"a\", \"b\"]"},
      {"{ a: /* c */ b: ; }", "Simple \";\" labels [\"a\", \"b\"]"},
      {"{ a: {} }", "Compound labels [\"a\"]"},
      {"{ a: if (x) y(); }", "If \"(x)\" labels [\"a\"]\n    Simple \"y();\""},
      // An untranslated statement keeps its labels until clean-up drops it.
      {"{ a: throw 1; }", "Dummy labels [\"a\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(translated_body(c.body), "Compound\n  " + std::string(c.tree) + "\n");
  }
}

// The whole statement becomes one Dummy and nothing inside it is visited: the `x();` in the try
// block leaves no Simple. Most of these kinds have a route that needs Coverage::All; a case
// outside a switch has none.
TEST(TranslateStatement, UntranslatedKindsBecomePlaceholders) {
  const std::string_view bodies[] = {
      "{ throw 1; }",
      "{ try { x(); } catch (...) {} }",
      "{ for (auto v : list) f(v); }",
      "{ using T = int; }",
      "{ typedef int I; }",
      "{ static_assert(true); }",
      "{ [[likely]] x(); }",
      "{ case 1: x(); }",
      "{ co_return; }",
  };
  for (std::string_view body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(translated_body(body), "Compound\n  Dummy\n");
  }
}

TEST(TranslateStatement, PreprocessorBlocksAreOnePlaceholderWithTheirStatements) {
  // `y();` vanishes into the Dummy of the conditional, and translation goes on behind #endif.
  EXPECT_EQ(translated_body("{\n#ifdef X\n  y();\n#endif\n  z();\n}"),
            "Compound\n  Dummy\n  Simple \"z();\"\n");
}

TEST(TranslateStatement, SyntaxErrorsBecomePlaceholdersAndTheRestIsTranslated) {
  // The grammar reads `x` as a type, wraps `=` in an ERROR node and leaves `;` on its own: an
  // anonymous token, left out like the braces.
  //                    0         1         2
  //                    0123456789012345678901234
  SyntaxFixture broken("int main() { x = ; y(); }");
  // Range ends are exclusive: `x` at byte 13 prints as 13..14 and the ERROR node of `=` as 15..16.
  // The `;` at byte 17 gives no node.
  EXPECT_EQ(print_result(translate_statement(broken.first("compound_statement"), broken.source(),
                                             Coverage::Basic),
                         true),
            "Compound @11..25\n  Dummy @13..14\n  Dummy @15..16\n  Simple \"y();\" @19..23\n");
  // An ERROR node inside a statement does not stop its translation.
  EXPECT_EQ(translated_body("{ if (a) ) y(); z(); }"),
            "Compound\n  If \"(a)\"\n    Simple \"y();\"\n  Simple \"z();\"\n");
}

TEST(TranslateStatement, RangesAreTheSyntaxNodes) {
  //                           0         1         2         3
  //                           0123456789012345678901234567890123456789
  SyntaxFixture syntax("int main() { a: b: x = 1; goto a; }");
  // A labeled statement's range starts behind its labels, at byte 19 and not at 13; each label
  // keeps its own start byte. The Goto's range spans the whole statement, 26..33, though its text
  // is just the label.
  EXPECT_EQ(testing::print_result(translate_statement(syntax.first("compound_statement"),
                                                      syntax.source(), Coverage::Basic),
                                  true),
            "Compound @11..35\n"
            "  Simple \"x = 1;\" @19..25 labels [\"a\"@13, \"b\"@16]\n"
            "  Goto \"a\" @26..33\n");
}

// Where translate_statement would make a Dummy of this try statement, dispatch_statement reports
// an error that names the grammar's kind.
TEST(DispatchStatement, AnswersGarbageTokenWithTheKindForUntranslatedKinds) {
  SyntaxFixture syntax("int main() { try {} catch (...) {} }");
  auto result = dispatch_statement(syntax.first("try_statement"), syntax.source(), Coverage::Basic);
  ASSERT_FALSE(result);
  ASSERT_TRUE(is<error::GarbageToken>(result.error()));
  EXPECT_EQ(result.error().message(), "garbage token try_statement");
}

}  // namespace
}  // namespace tarnwick
