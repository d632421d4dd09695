#include "utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {
namespace {

struct Case {
  std::string_view bytes;
  std::optional<Utf8Error> error;  // nothing when valid
};

const Case kCases[] = {
    {"", std::nullopt},
    {"plain ascii", std::nullopt},
    {std::string_view("nul\0inside", 10), std::nullopt},
    {"\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", std::nullopt},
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

TEST(CheckUtf8, AcceptsValidTextAndLocatesTheFirstInvalidSequence) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    auto result = check_utf8(c.bytes);
    ASSERT_EQ(result.has_value(), !c.error.has_value());
    if (c.error) {
      EXPECT_EQ(result.error(), *c.error);
    }
  }
}

// Runs of ASCII are passed over a word at a time: behind every length of run, a sequence that
// starts at, before or across a word boundary is judged and located as on its own.
TEST(CheckUtf8, LongAsciiRunsChangeNothingButTheOffset) {
  for (std::size_t run = 1; run <= 17; ++run) {
    for (const Case& c : kCases) {
      const std::string bytes =
          std::string(run, 'a') + std::string(c.bytes) + std::string(run % 9, 'z');
      SCOPED_TRACE(::testing::PrintToString(bytes));
      auto result = check_utf8(bytes);
      // Trailing ASCII completes nothing: a truncated sequence is then broken off instead.
      std::optional<Utf8Error> expected = c.error;
      if (expected && !expected->error_len && run % 9 != 0) {
        expected->error_len = c.bytes.size() - expected->valid_up_to;
      }
      ASSERT_EQ(result.has_value(), !expected.has_value());
      if (expected) {
        expected->valid_up_to += run;
        EXPECT_EQ(result.error(), *expected);
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
