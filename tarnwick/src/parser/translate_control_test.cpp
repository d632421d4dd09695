/*
 * Checks the trees that if, while, do, for and switch statements become, by parsing small function
 * bodies and comparing the printed result with expected text. Most tests hand a table of Case
 * entries to expect_trees, which runs tree_of_body on each body and compares the whole print. The
 * trees are seen after clean-up: an untranslated statement in a list is gone from them, while one
 * that is a branch or a loop body stays as Dummy. One test calls parse directly because it
 * compares byte ranges as well.
 */
#include "parser/translate_control.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "parser/parse.h"
#include "parser/testing/ast_printer.h"

namespace tarnwick {
namespace {

using testing::print_result;

// The cleaned-up statement tree of `int main() { BODY }`.
std::string tree_of_body(std::string_view body) {
  // The closing brace is added on the same line, so a body must not end in a // comment without a
  // newline: the comment would swallow the brace.
  return print_result(parse("int main() { " + std::string(body) + " }", std::nullopt));
}

// Both members are views, so the text behind them must outlive the Case; the tables here use
// string literals.
struct Case {
  std::string_view body;
  // Holds only the lines below the function's own Compound, so the top statements are indented by
  // two spaces and every line, the last included, ends in a newline.
  std::string_view tree;
};

// Adds the "Compound" line of the function body to each expected tree.
void expect_trees(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // A mismatch doesn't end the loop, so one run reports every failing case of a table, each with
    // its body from the trace.
    EXPECT_EQ(tree_of_body(c.body), "Compound\n" + std::string(c.tree));
  }
}

// The branches are told apart by order alone: the first child of an If is the consequence, the
// second, if printed, the alternative. The condition is copied as source bytes, which is why inner
// spaces, comments and an initializer stay in it; a switch, by contrast, splits its initializer
// off.
TEST(TranslateIf, ConditionsKeepParenthesesAndElseIfNests) {
  const Case cases[] = {
      {"if (a) x(); else if (b) y(); else z();",
       "  If \"(a)\"\n"
       "    Simple \"x();\"\n"
       "    If \"(b)\"\n"
       "      Simple \"y();\"\n"
       "      Simple \"z();\"\n"},
      {"if (a) ;", "  If \"(a)\"\n    Simple \";\"\n"},
      {"if (int n = f(); n > 0) {} else { g(); }",
       "  If \"(int n = f(); n > 0)\"\n    Compound\n    Compound\n      Simple \"g();\"\n"},
      {"if constexpr ( x > 0 /* pos */ ) return 1;",
       "  If \"( x > 0 /* pos */ )\"\n    Return \"return 1;\"\n"},
      // An untranslated branch stays in place as a placeholder.
      {"if (a) throw 1; else x();", "  If \"(a)\"\n    Dummy\n    Simple \"x();\"\n"},
  };
  expect_trees(cases);
}

// Both loops go through one template and print alike, the condition ahead of the body, although a
// do statement has its condition last in the source.
TEST(TranslateLoops, WhileAndDoKeepTheirConditionsWithParentheses) {
  const Case cases[] = {
      {"while (true) {}", "  While \"(true)\"\n    Compound\n"},
      {"while (n--) x += n;", "  While \"(n--)\"\n    Simple \"x += n;\"\n"},
      {"do { i++; } while (i < 10);",
       "  DoWhile \"(i < 10)\"\n    Compound\n      Simple \"i++;\"\n"},
      {"do x(); while (0);", "  DoWhile \"(0)\"\n    Simple \"x();\"\n"},
      {"while (a) for (auto v : list) f(v);", "  While \"(a)\"\n    Dummy\n"},
  };
  expect_trees(cases);
}

// An initializer that is a declaration keeps its semicolon, because that belongs to the
// declaration's node: "int i = 0;" against "i = 0, j = 0" for an expression. The body is found as
// the last child of the statement, so a comment ahead of it does no harm.
TEST(TranslateFor, PartsHaveNoSeparatorsAndDefaultsWhenAbsent) {
  const Case cases[] = {
      {"for (;;) {}", "  For \"\" \"true\" \"\"\n    Compound\n"},
      {"for (;;) x++;", "  For \"\" \"true\" \"\"\n    Simple \"x++;\"\n"},
      {"for (int i = 0; i < n; i++) s += i;",
       "  For \"int i = 0;\" \"i < n\" \"i++\"\n    Simple \"s += i;\"\n"},
      {"for (i = 0, j = 0; i < n; ++i, --j) ;",
       "  For \"i = 0, j = 0\" \"i < n\" \"++i, --j\"\n    Simple \";\"\n"},
      {"for (int i = 0;;) ;", "  For \"int i = 0;\" \"true\" \"\"\n    Simple \";\"\n"},
      {"for (; i < n;) ;", "  For \"\" \"i < n\" \"\"\n    Simple \";\"\n"},
      {"for (;; i++) ;", "  For \"\" \"true\" \"i++\"\n    Simple \";\"\n"},
      {"for (;;) /* body */ { x(); }",
       "  For \"\" \"true\" \"\"\n    Compound\n      Simple \"x();\"\n"},
      {"for (;;) for (;;) ;",
       "  For \"\" \"true\" \"\"\n    For \"\" \"true\" \"\"\n      Simple \";\"\n"},
      // A range loop is not a for statement.
      {"for (auto v : list) f(v); x();", "  Simple \"x();\"\n"},
  };
  expect_trees(cases);
}

// Values wait in a pending list until a group has a statement. For "case 1: case 2: f();" the
// first group leaves "1" pending, the second adds "2", and f() takes both; the list is then
// emptied, so a later group starts afresh. The list of cases gets each value at once, whether or
// not a statement follows.
TEST(TranslateSwitch, GroupsFlattenAndValuesGoToTheFirstStatementThatFollows) {
  const Case cases[] = {
      {"switch (c) { case 1: a(); break; default: b(); }",
       "  Switch \"(c)\" cases [\"1\", \"default\"]\n"
       "    Compound\n"
       "      Simple \"a();\" labels [\"1\"]\n"
       "      Break \"break\"\n"
       "      Simple \"b();\" labels [\"default\"]\n"},
      {"switch (c) { case 1: case 2: f(); break; }",
       "  Switch \"(c)\" cases [\"1\", \"2\"]\n"
       "    Compound\n"
       "      Simple \"f();\" labels [\"1\", \"2\"]\n"
       "      Break \"break\"\n"},
      {"switch (c) { case 1: case 2: }", "  Switch \"(c)\" cases [\"1\", \"2\"]\n    Compound\n"},
      // The values of trailing groups without statements stay only in `cases`.
      {"switch (c) { case 1: x(); case 2: }",
       "  Switch \"(c)\" cases [\"1\", \"2\"]\n    Compound\n      Simple \"x();\" labels "
       "[\"1\"]\n"},
      {"switch (k) { case 'a': case Color::Red: case A + 1: ; }",
       "  Switch \"(k)\" cases [\"'a'\", \"Color::Red\", \"A + 1\"]\n"
       "    Compound\n"
       "      Simple \";\" labels [\"'a'\", \"Color::Red\", \"A + 1\"]\n"},
      // Case values replace the goto labels of a group's first statement.
      {"switch (c) { case 1: again: x++; }",
       "  Switch \"(c)\" cases [\"1\"]\n    Compound\n      Simple \"x++;\" labels [\"1\"]\n"},
      {"switch (c) { case 1: { x(); } }",
       "  Switch \"(c)\" cases [\"1\"]\n"
       "    Compound\n"
       "      Compound labels [\"1\"]\n"
       "        Simple \"x();\"\n"},
      // A group's statements run to the end of the group, so an untranslated one is dropped there
      // and the values go to a placeholder that clean-up removes.
      {"switch (c) { case 1: throw 1; x(); case 2: y(); }",
       "  Switch \"(c)\" cases [\"1\", \"2\"]\n"
       "    Compound\n"
       "      Simple \"x();\"\n"
       "      Simple \"y();\" labels [\"2\"]\n"},
  };
  expect_trees(cases);
}

// Comments are skipped at separate steps: between groups, between "case" and its value, and from
// the value past the colon to the first statement. If the last step stopped at a comment, the
// labels would go to that instead of the statement. A default group's value is the "default" token
// itself, so no step forward is made before reading it.
TEST(TranslateSwitch, CommentsAroundGroupsArePassedOver) {
  const Case cases[] = {
      {"switch (c) { /* a */ // b\n case 1: /* c */ x(); /* d */ y(); /* e */ case 2: /* f */ "
       "case 3: z(); /* g */ }",
       "  Switch \"(c)\" cases [\"1\", \"2\", \"3\"]\n"
       "    Compound\n"
       "      Simple \"x();\" labels [\"1\"]\n"
       "      Simple \"y();\"\n"
       "      Simple \"z();\" labels [\"2\", \"3\"]\n"},
      {"switch (c) { default: /* none */ }",
       "  Switch \"(c)\" cases [\"default\"]\n    Compound\n"},
      // A comment beside a value is no part of it, before it as after it.
      {"switch (c) { case /* x */ 1: x(); case 2 /* two */: y(); case A: // a\n z(); "
       "case /* b */ /* c */ B /* d */: default /* e */: w(); }",
       "  Switch \"(c)\" cases [\"1\", \"2\", \"A\", \"B\", \"default\"]\n"
       "    Compound\n"
       "      Simple \"x();\" labels [\"1\"]\n"
       "      Simple \"y();\" labels [\"2\"]\n"
       "      Simple \"z();\" labels [\"A\"]\n"
       "      Simple \"w();\" labels [\"B\", \"default\"]\n"},
  };
  expect_trees(cases);
}

// The initializer runs once, before the value is compared: it comes first, as a statement, and
// the comparisons compare the value alone.
TEST(TranslateSwitch, AnInitializerStandsBeforeTheSwitch) {
  // The split needs both an initializer and a value in the condition. The value is then cut out
  // without the parentheses and gets new ones, "x + 1" becoming "(x + 1)"; otherwise the
  // condition's text is kept whole.
  const Case cases[] = {
      {"switch (int c = f(); c) { case 1: a(); }",
       "  Compound\n"
       "    Simple \"int c = f();\"\n"
       "    Switch \"(c)\" cases [\"1\"]\n"
       "      Compound\n"
       "        Simple \"a();\" labels [\"1\"]\n"},
      {"switch (x = g(); x + 1) { default: ; }",
       "  Compound\n"
       "    Simple \"x = g();\"\n"
       "    Switch \"(x + 1)\" cases [\"default\"]\n"
       "      Compound\n"
       "        Simple \";\" labels [\"default\"]\n"},
      // A declaration as the condition is the value itself.
      {"switch (int c = f()) { case 1: a(); }",
       "  Switch \"(int c = f())\" cases [\"1\"]\n"
       "    Compound\n"
       "      Simple \"a();\" labels [\"1\"]\n"},
  };
  expect_trees(cases);
}

// Each switch collects its values in its own parts, so "2" can't reach the outer list. The inner
// Switch is itself the first statement of the outer group and therefore carries "1".
TEST(TranslateSwitch, NestedSwitchesKeepTheirOwnValues) {
  expect_trees(std::to_array<Case>({
      {"switch (a) { case 1: switch (b) { case 2: x(); } break; case 3: y(); }",
       "  Switch \"(a)\" cases [\"1\", \"3\"]\n"
       "    Compound\n"
       "      Switch \"(b)\" cases [\"2\"] labels [\"1\"]\n"
       "        Compound\n"
       "          Simple \"x();\" labels [\"2\"]\n"
       "      Break \"break\"\n"
       "      Simple \"y();\" labels [\"3\"]\n"},
  }));
}

// The inner Compound starts at 13, where the switch does, and not at the brace at 24. The label's
// offset is that of the value, 31, not of "case" at 26. Range ends are exclusive: "x();" is
// 34..38.
TEST(TranslateSwitch, TheBodyIsOneCompoundWithTheRangeOfTheSwitch) {
  //                            0         1         2         3
  //                            0123456789012345678901234567890123456789
  auto result = parse("int main() { switch (c) { case 1: x(); } }", std::nullopt);
  // Passing true adds the ranges and label offsets, so the outer Compound line differs from the
  // one expect_trees prepends and must be written out here.
  EXPECT_EQ(print_result(result, true),
            "Compound @11..42\n"
            "  Switch \"(c)\" cases [\"1\"] @13..40\n"
            "    Compound @13..40\n"
            "      Simple \"x();\" @34..38 labels [\"1\"@31]\n");
}

// The walk translates the first item before it tests any kind; only the items after it must be
// case groups to go on. The value "x++" is spent on that item's own children, so y() carries "1"
// alone.
TEST(TranslateSwitch, AStatementBeforeTheFirstCaseIsReadAsAGroup) {
  // The first item of the body is taken as a case group whatever it is: its first child stands
  // for the value, and the group's statements are its children.
  expect_trees(std::to_array<Case>({
      {"switch (c) { x++; case 1: y(); }",
       "  Switch \"(c)\" cases [\"x++\", \"1\"]\n    Compound\n      Simple \"y();\" labels "
       "[\"1\"]\n"},
  }));
}

}  // namespace
}  // namespace tarnwick
