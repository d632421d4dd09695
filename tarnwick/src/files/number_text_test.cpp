/*
 * Checks grouping on both sides of the first comma, at 999 and 1000, and that a fractional pixel
 * count is cut, not rounded: 484.9 gives 484.
 */
#include "files/number_text.h"

#include <gtest/gtest.h>

namespace tarnwick::files {
namespace {

TEST(NumberTextTest, GroupsThousandsWithCommas) {
  const struct {
    unsigned long long n;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {32767, "32,767"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(with_separators(c.n), c.text);
}

TEST(NumberTextTest, APixelSizeHasWholePixels) {
  EXPECT_EQ(pixel_size(484.9, 40000), "484 × 40,000 pixels");
  EXPECT_EQ(pixel_size(1, 123456), "1 × 123,456 pixels");
}

}  // namespace
}  // namespace tarnwick::files
