#include "files/pdf_pages.h"

#include <gtest/gtest.h>

namespace tarnwick::files {
namespace {

TEST(PdfPages, FewestEqualPagesWithinTheLimit) {
  const struct {
    double width, height;
    PdfPages pages;
  } cases[] = {
      {363, 332, {1, 1, 363, 332}},                    // an ordinary chart: its own size
      {14400, 14400, {1, 1, 14400, 14400}},            // at the limit, still one page
      {166, 14400.5, {1, 2, 166, 7200.25}},            // just past it: two halves
      {166, 144188, {1, 11, 166, 144188.0 / 11}},      // 2,000 statements
      {71085, 864260, {5, 61, 14217, 864260.0 / 61}},  // wide and tall: a grid
      {20000, 300, {2, 1, 10000, 300}},
  };
  for (const auto& c : cases) {
    const PdfPages pages = pdf_pages(c.width, c.height);
    EXPECT_EQ(pages, c.pages) << c.width << " x " << c.height;
    EXPECT_LE(pages.width, kMostPdfPagePoints);
    EXPECT_LE(pages.height, kMostPdfPagePoints);
  }
}

}  // namespace
}  // namespace tarnwick::files
