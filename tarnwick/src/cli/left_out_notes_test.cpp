/*
 * Checks the exact text of the notes against hand-placed byte ranges, without running a
 * conversion.
 */
#include "cli/left_out_notes.h"

#include <gtest/gtest.h>

namespace tarnwick::cli {
namespace {

TEST(LeftOutNotes, OneLinePerStatementSayingWhetherTheOptionChartsIt) {
  // A lone CR ends a line; the two-byte character is one column.
  const std::string_view source = "int main() {\r  throw 1;\n\xc3\xa9 case 2: f();\n}\n";
  const LeftOut left_out[] = {
      {"throw_statement", "throw statement", {15, 8}, true},
      {"case_statement", "case label not directly in a switch body", {27, 12}, false},
  };
  EXPECT_EQ(render_left_out_notes(left_out, source, "f.cpp"),
            "f.cpp:2:3: note: throw statement not charted (--all-statements charts it)\n"
            "f.cpp:3:3: note: case label not directly in a switch body not charted\n");
  EXPECT_EQ(render_left_out_notes({}, source, "f.cpp"), "");
}

}  // namespace
}  // namespace tarnwick::cli
