#include "cli/diagnostic.h"
#include "error_payload.h"

#include <gtest/gtest.h>

namespace tarnwick::cli {
namespace {

ConversionError unexpected_break(std::string text, std::size_t offset, std::size_t length) {
  return make_error(error::UnexpectedBreak{{"ignored.cpp", std::move(text)}, {offset, length}});
}

TEST(RenderDiagnostic, PointsAtTheStatementLikeACompiler) {
  struct Case {
    std::string_view what;
    std::string text;
    std::size_t offset, length;
    std::string_view report;
  };
  const Case cases[] = {
      {"first line", "break;", 0, 6, "a.c:1:1: error: unexpected break\nbreak;\n^~~~~~\n"},
      {"later line", "int main() {\n  x++;\n  break;\n}\n", 22, 6,
       "a.c:3:3: error: unexpected break\n  break;\n  ^~~~~~\n"},
      {"tabs kept under the caret", "{\n\t\tbreak; }", 4, 6,
       "a.c:2:3: error: unexpected break\n\t\tbreak; }\n\t\t^~~~~~\n"},
      {"wide characters take two columns", "{ \xE6\xBC\xA2\xE5\xAD\x97; break; }", 10, 6,
       "a.c:1:11: error: unexpected break\n{ \xE6\xBC\xA2\xE5\xAD\x97; break; }\n"
       "        ^~~~~~\n"},
      {"carriage return left out", "{\r\nbreak;\r\n}", 3, 6,
       "a.c:2:1: error: unexpected break\nbreak;\n^~~~~~\n"},
      {"span cut at the end of its line", "{ while (1) {\n  x++; } }", 2, 20,
       "a.c:1:3: error: unexpected break\n{ while (1) {\n  ^~~~~~~~~~~\n"},
      {"empty span", "{ ; }", 2, 0, "a.c:1:3: error: unexpected break\n{ ; }\n  ^\n"},
      {"span past the end", "{}\n", 7, 3, "a.c:2:1: error: unexpected break\n\n^\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render_diagnostic(unexpected_break(c.text, c.offset, c.length), "a.c"), c.report)
        << c.what;
}

TEST(RenderDiagnostic, KindsWithoutAStatementGiveTheMessageOnly) {
  EXPECT_EQ(render_diagnostic(make_error(error::TargetFunctionNotFound{"main", {0, 4}}), "<stdin>"),
            "<stdin>: error: target function not found\n");
  EXPECT_EQ(render_diagnostic(make_error(error::NoLabelScope{}), "x.cpp"),
            "x.cpp: error: transparent\n");
}

}  // namespace
}  // namespace tarnwick::cli
