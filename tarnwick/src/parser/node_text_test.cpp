/*
 * Checks node text on the first expression statement of small parsed sources: that it is the exact
 * source range, that malformed UTF-8 in it is reported by position, and that bytes around it play
 * no part. node_bytes returns a view into the fixture's source, so the fixture has to outlive the
 * result.
 */
#include "parser/node_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "error_payload.h"
#include "parser/testing/syntax_fixture.h"

namespace tarnwick {
namespace {

using testing::SyntaxFixture;

TEST(NodeText, IsExactlyTheNodesBytes) {
  SyntaxFixture syntax("int main() {\n  s = \"\xc3\xa9t\xc3\xa9\" /* c */\n    + 1 ;\n}\n");
  auto text = node_text(syntax.first("expression_statement"), syntax.source());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "s = \"\xc3\xa9t\xc3\xa9\" /* c */\n    + 1 ;");
}

TEST(NodeText, FailsWhereTheBytesAreNotUtf8) {
  struct Case {
    std::string_view statement;
    Utf8Error error;  // relative to the statement's first byte
  };
  // The first number counts from the statement, not from the 13 bytes the test puts before it. The
  // text up to and including the opening quote takes 5 bytes, so a bad first byte of the string is
  // at 5; `ok` moves it to 7.
  const Case cases[] = {
      {"s = \"\xff\";", {5, 1}},
      {"s = \"ok\xc3\";", {7, 1}},        // a lead byte followed by a quote
      {"s = \"\xed\xa0\x80\";", {5, 1}},  // a surrogate
      {"s = \"\xc0\xaf\";", {5, 1}},      // an overlong form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SyntaxFixture syntax("int main() { " + std::string(c.statement) + " }");
    auto text = node_bytes(syntax.first("expression_statement"), syntax.source());
    ASSERT_FALSE(text);
    const auto* error = payload_if<error::NodeTextNotUtf8>(text.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->error, c.error);
    EXPECT_EQ(text.error().message(), "transparent");
  }
}

TEST(NodeText, ChecksOnlyTheNodesOwnBytes) {
  SyntaxFixture syntax("int main() { /* \xff */ x = 1; } // \xfe");
  auto text = node_bytes(syntax.first("expression_statement"), syntax.source());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "x = 1;");
  // The view points into the source: nothing was copied.
  EXPECT_EQ(text->data(), syntax.source().data() + syntax.source().find("x = 1;"));
}

}  // namespace
}  // namespace tarnwick
