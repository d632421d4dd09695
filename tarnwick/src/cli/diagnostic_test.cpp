/*
 * Checks the exact text of render_diagnostic(): the position, the source excerpt, the caret line,
 * the notes and the verbose message. Some errors are built by hand with make_error(), which lets a
 * test choose the offset and length freely; the others come from generate() run on a faulty
 * source. Except for one check of a report's ending, the expected strings are whole reports, so a
 * change in wording, spacing or line order shows up here.
 */
#include "cli/diagnostic.h"
#include "error_payload.h"

#include <gtest/gtest.h>

#include "tarnwick/generate.h"

namespace tarnwick::cli {
namespace {

using namespace std::string_literals;

// The payload carries a file name other than the one given to render_diagnostic(), so a report
// that took its name from the error would not match.
ConversionError unexpected_break(std::string text, std::size_t offset, std::size_t length) {
  return make_error(error::UnexpectedBreak{{"ignored.cpp", std::move(text)}, {offset, length}});
}

constexpr std::string_view kBreakHeadline = "error: break statement not within a loop or switch\n";
// This note has no place of its own, so no line, column or excerpt goes with it.
constexpr std::string_view kBreakNote =
    "a.c: note: a break leaves the innermost loop or switch, and this one stands in none\n";

TEST(RenderDiagnostic, PointsAtTheStatementLikeACompiler) {
  struct Case {
    std::string_view what;
    std::string text;
    std::size_t offset, length;
    std::string location, excerpt;  // the report is "a.c:" location headline excerpt note
  };
  // Offsets and lengths count bytes, columns count characters, and the caret line counts terminal
  // cells. In the wide-character case the break is at byte 10 but in column 7, and the caret
  // follows 8 blanks: 2 for "{ ", 4 for the two characters, 2 for "; ". The NUL case needs the s
  // suffix on both strings, as a plain literal would end at the NUL.
  const Case cases[] = {
      {"first line", "break;", 0, 6, "1:1: ", "break;\n^~~~~~\n"},
      {"later line", "int main() {\n  x++;\n  break;\n}\n", 22, 6, "3:3: ", "  break;\n  ^~~~~~\n"},
      {"tabs kept under the caret", "{\n\t\tbreak; }", 4, 6, "2:3: ", "\t\tbreak; }\n\t\t^~~~~~\n"},
      {"wide characters count one column and take two under the caret",
       "{ \xE6\xBC\xA2\xE5\xAD\x97; break; }", 10, 6,
       "1:7: ", "{ \xE6\xBC\xA2\xE5\xAD\x97; break; }\n        ^~~~~~\n"},
      {"accents count one column", "{ caf\xC3\xA9; break; }", 9, 6,
       "1:9: ", "{ caf\xC3\xA9; break; }\n        ^~~~~~\n"},
      {"carriage return left out", "{\r\nbreak;\r\n}", 3, 6, "2:1: ", "break;\n^~~~~~\n"},
      {"lone carriage returns end lines", "{\r  x();\r  break;\r}", 11, 6,
       "3:3: ", "  break;\n  ^~~~~~\n"},
      {"byte-order mark left out", "\xEF\xBB\xBF{ break; }", 5, 6,
       "1:3: ", "{ break; }\n  ^~~~~~\n"},
      {"a NUL in the line is printed", "{ s = \"\0\"; break; }"s, 11, 6,
       "1:12: ", "{ s = \"\0\"; break; }\n           ^~~~~~\n"s},
      {"span cut at the end of its line", "{ while (1) {\n  x++; } }", 2, 20,
       "1:3: ", "{ while (1) {\n  ^~~~~~~~~~~\n"},
      {"empty span", "{ ; }", 2, 0, "1:3: ", "{ ; }\n  ^\n"},
      {"span past the end", "{}\n", 7, 3, "2:1: ", "\n^\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        render_diagnostic(unexpected_break(c.text, c.offset, c.length), c.text, "a.c", false),
        "a.c:" + c.location + std::string(kBreakHeadline) + c.excerpt + std::string(kBreakNote))
        << c.what;
  }
}

// The error points at the second label and the note at the first. The note's caret stands alone
// because notes are drawn with length 0.
TEST(RenderDiagnostic, NotesPointAtTheirOwnPlace) {
  const std::string source = "int main() {\n  again: x();\n  again: y();\n  goto again;\n}\n";
  auto result = generate(source);
  ASSERT_FALSE(result);
  EXPECT_EQ(render_diagnostic(result.error(), source, "loop.c", false),
            "loop.c:3:3: error: label 'again' defined twice\n"
            "  again: y();\n"
            "  ^~~~~\n"
            "loop.c:2:3: note: first defined here\n"
            "  again: x();\n"
            "  ^\n");
}

TEST(RenderDiagnostic, KindsWithoutAPlaceGiveHeadlineAndNote) {
  EXPECT_EQ(render_diagnostic(make_error(error::TargetFunctionNotFound{"main", {0, 4}}), "",
                              "<stdin>", false),
            "<stdin>: error: no function 'main' defined in the source\n"
            "<stdin>: note: the chart is drawn for a function defined with its body\n");
  EXPECT_EQ(render_diagnostic(make_error(error::NoLabelScope{}), "", "x.cpp", false),
            "x.cpp: error: transparent\n"
            "x.cpp: note: this is a fault of tarnwick; please report it with the source\n");
}

TEST(RenderDiagnostic, VerboseAddsTheLibrarysMessage) {
  EXPECT_EQ(render_diagnostic(unexpected_break("break;", 0, 6), "break;", "a.c", true),
            "a.c:1:1: " + std::string(kBreakHeadline) + "break;\n^~~~~~\n" +
                std::string(kBreakNote) + "a.c: note: tarnwick's message: unexpected break\n");
  // A real conversion error, whose message is compared with itself and not spelled out. The check
  // holds only while message() ends with a line feed, since the report does.
  const std::string source = "int main() { goto nowhere; }";
  auto result = generate(source);
  ASSERT_FALSE(result);
  const std::string report = render_diagnostic(result.error(), source, "a.c", true);
  EXPECT_TRUE(report.ends_with("a.c: note: tarnwick's message: " + result.error().message()))
      << report;
}

}  // namespace
}  // namespace tarnwick::cli
