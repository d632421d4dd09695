#include "utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tarnwick {
namespace {

TEST(CheckUtf8, AcceptsValidTextAndLocatesTheFirstInvalidSequence) {
  struct Case {
    std::string_view bytes;
    std::optional<Utf8Error> error;  // nothing when valid
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"plain ascii", std::nullopt},
      {std::string_view("nul\0inside", 10), std::nullopt},
      {"\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",
       std::nullopt},
      {"\xe6\xbc\xa2\xe5\xad\x97 \xc3\xa9", std::nullopt},
      // Bytes that never start a sequence.
      {"ab\x80", Utf8Error{2, 1}},
      {"\xff", Utf8Error{0, 1}},
      {"\xf5\x80\x80\x80", Utf8Error{0, 1}},
      // Overlong forms.
      {"\xc0\xaf", Utf8Error{0, 1}},
      {"\xc1\xbf", Utf8Error{0, 1}},
      {"x\xe0\x80\xaf", Utf8Error{1, 1}},
      {"\xf0\x80\x80\xaf", Utf8Error{0, 1}},
      // Surrogates.
      {"\xed\xa0\x80", Utf8Error{0, 1}},
      {"ok\xed\xbf\xbf", Utf8Error{2, 1}},
      // Past U+10FFFF.
      {"\xf4\x90\x80\x80", Utf8Error{0, 1}},
      // A sequence broken off by a byte that does not continue it.
      {"\xe2\x82x", Utf8Error{0, 2}},
      {"\xf0\x9f\x98 ", Utf8Error{0, 3}},
      // Truncated at the end of the bytes.
      {"abc\xe2\x82", Utf8Error{3, std::nullopt}},
      {"\xf0\x9f\x98", Utf8Error{0, std::nullopt}},
      {"\xc3", Utf8Error{0, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    auto result = check_utf8(c.bytes);
    ASSERT_EQ(result.has_value(), !c.error.has_value());
    if (c.error) {
      EXPECT_EQ(result.error(), *c.error);
    }
  }
}

}  // namespace
}  // namespace tarnwick
