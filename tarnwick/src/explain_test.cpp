/*
 * Checks two things: how a byte offset in a source becomes a line and column, and how a failed
 * conversion becomes text a user can read. The offset tests hold locate() to places counted by
 * hand, then hold SourceLocator to locate(). Most of the error tests go through
 * expect_explained(), which runs a small source through generate(), hands the resulting error and
 * the same source to explain(), and compares the result as one string written by describe().
 * Errors that no small source brings about are built with make_error() and go straight to
 * explain(). Rows of a table are independent of one another.
 */
#include "tarnwick/explain.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "error_payload.h"
#include "graph/graph.h"
#include "tarnwick/generate.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

TEST(Locate, CountsCharactersAndEveryKindOfLineBreak) {
  // Local to this test. The Case at namespace scope further down has other fields and serves the
  // Explain tests.
  struct Case {
    std::string_view what;
    // A text that holds a NUL needs the s suffix in its row: a plain literal turned into a
    // std::string would end at the NUL.
    std::string text;
    // Its size in bytes is the offset asked for, so a row states no offset of its own. In the
    // accents row it is 14 bytes but 12 characters, since two of them take two bytes, which puts
    // the location at column 13.
    std::string before;  // the text before the location
    std::size_t line, column;
  };
  const Case cases[] = {
      {"start", "x", "", 1, 1},
      {"ASCII", "int x;", "int ", 1, 5},
      {"accents count one each", "caf\xc3\xa9 = na\xc3\xafve;", "caf\xc3\xa9 = na\xc3\xafve", 1,
       13},
      {"CJK counts one each", "\xe6\xbc\xa2\xe5\xad\x97 x", "\xe6\xbc\xa2\xe5\xad\x97 ", 1, 4},
      {"astral counts one", "\xf0\x9f\x98\x80x", "\xf0\x9f\x98\x80", 1, 2},
      {"byte-order mark takes no column", "\xef\xbb\xbfint x;", "\xef\xbb\xbfint ", 1, 5},
      {"byte-order mark only at the start", "a\xef\xbb\xbfx", "a\xef\xbb\xbf", 1, 3},
      {"LF", "a\nb\nc", "a\nb\n", 3, 1},
      {"CR LF counts once", "a\r\nb\r\n  c", "a\r\nb\r\n  ", 3, 3},
      {"lone CR", "a\rb\r  c", "a\rb\r  ", 3, 3},
      {"mixed", "a\r\rb\n\r\nc", "a\r\rb\n\r\n", 5, 1},
      {"bytes that are not UTF-8 count one each", "\xff\xfe\xe6\xbc x", "\xff\xfe\xe6\xbc ", 1, 6},
      {"a tab is one character", "\t\tx", "\t\t", 1, 3},
      {"NUL is one character", "a\0b"s, "a\0"s, 1, 3},
  };
  for (const Case& c : cases) {
    // Guards the table itself: were `before` not a prefix of `text`, its size would point at some
    // other place and the comparison below would mean nothing.
    ASSERT_TRUE(c.text.starts_with(c.before)) << c.what;
    // The offset is compared along with line and column. The parentheses around the expected value
    // keep the commas in its braces from being taken as separators of macro arguments.
    EXPECT_EQ(locate(c.text, c.before.size()), (SourceLocation{c.before.size(), c.line, c.column}))
        << c.what;
  }
  // The offset is cut back to the size of the text: 7 becomes 2, and the column is 3, just after
  // the last character.
  EXPECT_EQ(locate("ab", 7), (SourceLocation{2, 1, 3})) << "past the end";
}

// One locator asked for offset after offset, forwards, backwards or around a byte-order mark,
// answers every one as locate() alone does.
TEST(Locate, ALocatorAnswersAsLocateInAnyOrder) {
  // The byte-order mark stands in a literal of its own because a hex escape takes in as many hex
  // digits as follow, and the "a" after it is one. The second text has its mark in the middle,
  // where it counts as a character, and needs the s suffix for its NUL.
  const std::string texts[] = {
      "\xef\xbb\xbf"
      "a\r\nb\rc\n\n\xc3\xa9\xe6\xbc\xa2\xff x\r",
      "a\r\r\n\xf0\x9f\x98\x80\xef\xbb\xbf\0b"s,
  };
  for (const std::string& text : texts) {
    // Two more than the size, so the offsets run from 0 through the end of the text to one past
    // it.
    std::vector<std::size_t> offsets(text.size() + 2);
    std::iota(offsets.begin(), offsets.end(), 0);
    std::vector<std::size_t> orders = offsets;  // forwards, then backwards, then each twice
    orders.insert(orders.end(), offsets.rbegin(), offsets.rend());
    // For offset 5 this adds 5, 5, 1, 5: the same place again, a jump back nearly to the start,
    // and a return. In the first text, offset 1 lies inside the byte-order mark.
    for (std::size_t o : offsets) orders.insert(orders.end(), {o, o, 1, o});
    // Made once per text, outside the loop below, so that whatever it keeps from one question is
    // there to spoil the next.
    SourceLocator locator(text);
    for (std::size_t o : orders) EXPECT_EQ(locator.at(o), locate(text, o)) << "offset " << o;
  }
}

// "LINE:COLUMN+LENGTH HEADLINE / note[@LINE:COLUMN]: NOTE", or "- HEADLINE / ..." without a place.
std::string describe(const Explanation& e) {
  // Leaves out the offset, so the Explain tests check places by line and column alone.
  const auto place = [](const SourceLocation& at) {
    return std::to_string(at.line) + ":" + std::to_string(at.column);
  };
  // The sums bind tighter than the conditional, so "-" replaces the place and the length together;
  // a length without a location goes unseen.
  std::string out = e.location ? place(*e.location) + "+" + std::to_string(e.length) : "-";
  out += " " + e.headline + " / note";
  if (e.note_location) out += "@" + place(*e.note_location);
  return out + ": " + e.note;
}

// One row of the Explain tests: a source that generate() must refuse and the explanation expected
// for it.
struct Case {
  std::string_view what;
  std::string source;
  std::string explanation;  // as describe() writes it
  // Stands last with a default so that a row can leave it out; the row that asks for "area" is the
  // one that sets it.
  std::string function = "main";
};

void expect_explained(const Case& c) {
  auto result = generate(c.source, {.function = c.function});
  // There is an error to read only when generate() failed. ASSERT_FALSE leaves just this function,
  // which must therefore return void, and the caller's loop goes on with the next row.
  ASSERT_FALSE(result.has_value()) << c.what;
  EXPECT_EQ(describe(explain(result.error(), c.source)), c.explanation) << c.what;
}

TEST(Explain, InvalidUtf8PointsAtTheFirstBadByte) {
  // Ends the notes on a byte that starts nothing, a stray continuation byte and a sequence broken
  // off by another byte, as text in a one-byte encoding produces. The rows for a cut at the end of
  // the text and for excluded code points go without it.
  const std::string other_encoding =
      "; is the file in another encoding, such as Latin-1 or Windows-1252?";
  // The mark ends at the byte that settles the matter: 0xed 0xa0 is already a surrogate, 0xe0 0x80
  // already overlong and 0xf4 0x90 already past the last code point, so the length is 2 though
  // more bytes follow.
  const Case cases[] = {
      {"a byte that starts nothing, in a comment", "int main() { return 0; } // \xff\n",
       "1:29+1 invalid UTF-8 byte 0xff / note: no UTF-8 character starts with 0xff" +
           other_encoding},
      {"a stray continuation byte after a byte-order mark and CJK",
       "\xef\xbb\xbf// \xe6\xbc\xa2\xe5\xad\x97\nint main() { return 0; } // \x80\n",
       "2:29+1 invalid UTF-8 byte 0x80 / note: 0x80 only continues a character, and none "
       "starts before it" +
           other_encoding},
      {"Latin-1 text with CR-only line ends", "int main() {\r  return 0;\r}\r// caf\xe9\r",
       "4:7+1 truncated UTF-8 sequence 0xe9 / note: 0xe9 starts a character of 3 bytes, but "
       "0x0d follows" +
           other_encoding},
      {"cut off by the end of the text", "int main() { return 0; }\r\n// \xe6\xbc\xa2\xe6\xbc",
       "2:5+2 truncated UTF-8 sequence 0xe6 0xbc / note: 0xe6 0xbc start a character of 3 bytes, "
       "but the text ends after them"},
      {"a surrogate", "int main() { return 0; } /* \xed\xa0\x80 */",
       "1:29+2 invalid UTF-8 sequence 0xed 0xa0 / note: it would encode a UTF-16 surrogate, "
       "which UTF-8 excludes"},
      {"an overlong form", "int main() { return 0; } /* \xc3\xa9\xe0\x80\xaf */",
       "1:30+2 invalid UTF-8 sequence 0xe0 0x80 / note: it is an overlong form of a character "
       "that has a shorter one, which UTF-8 excludes"},
      {"past U+10FFFF", "int main() { return 0; } // \xf4\x90\x80\x80",
       "1:29+2 invalid UTF-8 sequence 0xf4 0x90 / note: it would encode a code point past "
       "U+10FFFF, the last one"},
      // The statement texts are checked first: the error points into the statement.
      {"in a statement, after accents, with CR LF line ends",
       "int main() {\r\n  s = \"\xc3\xa9\xc3\xa9\xff\";\r\n}\r\n",
       "2:10+1 invalid UTF-8 byte 0xff / note: no UTF-8 character starts with 0xff" +
           other_encoding},
      {"in a condition, after a byte-order mark",
       "\xef\xbb\xbfint main() { if (s == \"\xe6\xbc\xa2\xc3\") x(); }",
       "1:25+1 truncated UTF-8 sequence 0xc3 / note: 0xc3 starts a character of 2 bytes, but "
       "0x22 follows" +
           other_encoding},
  };
  for (const Case& c : cases) expect_explained(c);
}

TEST(Explain, GotoLabelsAndCaseValuesNameTheirStatement) {
  // A duplicate is reported at its second use, with the first in the note. Where neighbouring
  // labels share the trouble, the first is named: case 2 before case 3, R::kFail before R::kFatal.
  // The extent varies: "goto a;" is marked with its semicolon (7), "x = 1" without (5), and of the
  // declaration just "const" (5).
  const Case cases[] = {
      {"goto to a label that does not exist, after CJK on its line",
       "int main() {\n  x = \"\xe6\xbc\xa2\xe5\xad\x97\"; goto nowhere;\n}\n",
       "2:13+13 goto to undefined label 'nowhere' / note: no charted statement carries the label; "
       "statements left out of the chart (such as throw or try) take their labels with them"},
      {"the first of several gotos", "int main() {\r  goto out;\r  x();\r  goto out;\r}",
       "2:3+9 goto to undefined label 'out' / note: no charted statement carries the label; "
       "statements left out of the chart (such as throw or try) take their labels with them"},
      {"a label on a statement the chart leaves out", "int main() { goto a; a: throw 1; }",
       "1:14+7 goto to undefined label 'a' / note: no charted statement carries the label; "
       "statements left out of the chart (such as throw or try) take their labels with them"},
      {"a label defined twice, with CR-only line ends and accents",
       "int main() {\r  caf\xc3\xa9();\r  again: x();\r  \xc3\xa9t\xc3\xa9: again: y();\r"
       "  goto again;\r}\r",
       "4:8+5 label 'again' defined twice / note@3:3: first defined here"},
      {"a duplicate case value, after a byte-order mark",
       "\xef\xbb\xbfint main() {\n  switch (c) {\n  case 1: x();\n  case 1: y();\n  }\n}\n",
       "4:8+1 duplicate case value '1' / note@3:8: first used here"},
      {"two default labels", "int main() { switch (c) { default: x(); break; default: y(); } }",
       "1:48+7 multiple default labels in one switch / note@1:27: first used here"},
      {"a last case without a statement",
       "int main() {\r\n  switch (c) { case 1: x(\"\xe6\xbc\xa2\"); case 2: }\r\n}",
       "2:37+1 no statement follows case 2 / note: a case label needs a statement after it, such "
       "as break;"},
      {"a throw after a case label",
       "int main() {\n  switch (c) {\n  case 1: throw 1;\n  case 2: break;\n  }\n}",
       "3:8+1 the statement after case 1 is one the chart leaves out / note: statements such as "
       "throw, try or a range-based for are not charted unless every statement is, and a case "
       "label on one is left out with it"},
      {"a range-based for after a commented default label",
       "int main() { switch (c) { default: // all\n for (int x : v) f(x); } }",
       "1:27+7 the statement after default is one the chart leaves out / note: statements such "
       "as throw, try or a range-based for are not charted unless every statement is, and a case "
       "label on one is left out with it"},
      {"a case followed by another case and the end of the switch",
       "int main() { switch (c) { case 1: x(); case 2: case 3: } }",
       "1:45+1 no statement follows case 2 / note: a case label needs a statement after it, such "
       "as break;"},
      {"a case whose statements stand in a preprocessor conditional",
       "int main() {\n  switch (c) {\n    case 1: /* first */\n#ifdef A\n      a();\n#endif\n"
       "      break;\n    case 2: b();\n  }\n}",
       "3:10+1 the statements after case 1 begin with a preprocessor directive / note: a switch's "
       "case groups end at a preprocessor block, and the chart leaves out the rest of the switch; "
       "put the statements of the case in braces { }"},
      // googletest's TestPartResultTypeToString: two labels share the statements.
      {"cases whose shared statements stand in a preprocessor conditional",
       "int main() {\n  switch (c) {\n    case R::kFail: case R::kFatal:\n#ifdef W\n      a();\n"
       "#endif\n      break;\n  }\n}",
       "3:10+8 the statements after case R::kFail begin with a preprocessor directive / note: a "
       "switch's case groups end at a preprocessor block, and the chart leaves out the rest of "
       "the switch; put the statements of the case in braces { }"},
      {"case labels in a preprocessor conditional that opens the switch",
       "int main() {\n  switch (c) {\n#if A\n    case 1: a(); break;\n#endif\n    case 2: b();\n  "
       "}\n}",
       "3:1+3 the switch's case labels stand in a preprocessor conditional / note: a switch's case "
       "groups end at the first preprocessor block, so the chart cannot take case labels inside "
       "#if, #ifdef or #ifndef"},
      // libstdc++'s time_get::_M_extract_via_format declares its variables there.
      {"a declaration before the first case label",
       "int main() {\n  switch (c) {\n    const char *s;\n  case 'a': s = \"a\"; break;\n"
       "  }\n}",
       "3:5+5 a statement stands before the switch's first case label / note: a switch's body is "
       "charted from its first case label on, and a statement before it is never run; move it "
       "before the switch"},
      {"an expression statement before the first case label",
       "int main() { switch (c) { x = 1; case 1: break; } }",
       "1:27+5 a statement stands before the switch's first case label / note: a switch's body is "
       "charted from its first case label on, and a statement before it is never run; move it "
       "before the switch"},
      {"the last case, a directive after it",
       "int main() {\n  switch (c) { case 1:\n#if X\n#endif\n  }\n}",
       "2:21+1 the statements after case 1 begin with a preprocessor directive / note: a switch's "
       "case groups end at a preprocessor block, and the chart leaves out the rest of the switch; "
       "put the statements of the case in braces { }"},
  };
  for (const Case& c : cases) expect_explained(c);
}

TEST(Explain, StatementsOutOfPlaceAndMissingFunction) {
  // The marks here take in the semicolon: "break;" is 6, "continue;" 9 and "throw 1;" 8. A missing
  // function has no place to point at, so those rows begin with "-"; an empty source counts as one
  // without the function, not as an empty chart.
  const Case cases[] = {
      {"break outside a loop, after accents", "int main() {\n  f(\"\xc3\xa9\xc3\xa8\"); break;\n}",
       "2:12+6 break statement not within a loop or switch / note: a break leaves the innermost "
       "loop or switch, and this one stands in none"},
      {"continue in a switch outside any loop",
       "int main() {\r  switch (c) { case 1: continue; }\r}",
       "2:24+9 continue statement not within a loop / note: a continue goes on with the innermost "
       "loop, and this one stands in none (a switch is not a loop)"},
      {"an untranslated statement as a loop body", "\xef\xbb\xbfint main() { while (x) throw 1; }",
       "1:24+8 a statement the chart leaves out stands alone as a body / note: statements such as "
       "throw, try or a range-based for are not charted; put this one in braces { } to chart its "
       "branch or loop without it"},
      {"no such function", "int main() { return 0; }",
       "- no function 'area' defined in the source / note: the chart is drawn for a function "
       "defined with its body",
       "area"},
      {"an empty source", "",
       "- no function 'main' defined in the source / note: the chart is "
       "drawn for a function defined with its body"},
  };
  for (const Case& c : cases) expect_explained(c);
}

// A junction that stands for no label cannot come out of a source; the explanation owns up.
TEST(Explain, AJunctionWithoutALabelIsOurFault) {
  // The error carries a shared pointer to its graph, here a default-constructed one. Of the
  // successors {2, 3} the message gives the count, not the numbers.
  const ConversionError error =
      make_error(error::UnexpectedOutgoingEdge{7, {2, 3}, std::make_shared<const Graph>()});
  EXPECT_EQ(describe(explain(error, "int main() {}")),
            "- internal error: junction 7 of the flow graph has 2 successors instead of one / "
            "note: this is a fault of tarnwick; please report it with the source");
}

TEST(Explain, OutOfMemoryHasNoPlace) {
  // The source handed over is well formed and not empty, yet the result begins with "-": running
  // out of memory belongs to no one spot in the text.
  EXPECT_EQ(describe(explain(make_error(error::OutOfMemory{}), "int main() {}")),
            "- out of memory / note: the source, or how deep it nests, takes more memory than "
            "there is");
}

}  // namespace
}  // namespace tarnwick
