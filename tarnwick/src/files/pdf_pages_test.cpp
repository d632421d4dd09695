#include "files/pdf_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// A one-page PDF laid out as cairo writes it, with the page `width` × `height` points.
std::string cairo_like_pdf(std::string_view box) {
  std::string pdf = "%PDF-1.5\n";
  const std::size_t content = pdf.size();
  pdf += "4 0 obj\n<< /Length 8 >>\nstream\n0 0 m S\nendstream\nendobj\n";
  const std::size_t page = pdf.size();
  pdf += "2 0 obj\n<< /Type /Page % 1\n   /Parent 1 0 R\n   /MediaBox [ " + std::string(box) +
         " ]\n   /Contents 4 0 R\n>>\nendobj\n";
  const std::size_t pages = pdf.size();
  pdf += "1 0 obj\n<< /Type /Pages\n   /Kids [ 2 0 R ]\n   /Count 1\n>>\nendobj\n";
  const std::size_t catalog = pdf.size();
  pdf += "3 0 obj\n<< /Type /Catalog\n   /Pages 1 0 R\n>>\nendobj\n";
  const std::size_t xref = pdf.size();
  char entries[256];
  std::snprintf(entries, sizeof entries,
                "xref\n0 5\n0000000000 65535 f \n%010zu 00000 n \n%010zu 00000 n \n%010zu 00000 "
                "n \n%010zu 00000 n \n",
                pages, page, catalog, content);
  pdf += entries;
  pdf +=
      "trailer\n<< /Size 5\n   /Root 3 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The object that the last cross-reference section places at `number`, from "N 0 obj" on.
std::string_view object_at(std::string_view pdf, int number) {
  std::size_t at = pdf.rfind("\nxref\n") + 6;
  while (at < pdf.size() && pdf.compare(at, 7, "trailer") != 0) {
    int first = 0, count = 0;
    std::sscanf(pdf.data() + at, "%d %d", &first, &count);
    at = pdf.find('\n', at) + 1;
    for (int i = 0; i < count; ++i, at += 20)
      if (first + i == number) return pdf.substr(std::stoul(std::string(pdf.substr(at, 10))));
  }
  return {};
}

TEST(PdfPages, AnOversizedPageIsShownAsPagesOfTheOneDrawing) {
  const std::string small = cairo_like_pdf("0 0 160 260");
  EXPECT_EQ(fit_pdf_pages(small), small);

  const std::string cut = fit_pdf_pages(cairo_like_pdf("0 0 100 20000"));
  const std::string_view pdf = cut;
  EXPECT_TRUE(pdf.starts_with(cairo_like_pdf("0 0 100 20000")));  // an update, appended
  EXPECT_TRUE(pdf.ends_with("\n%%EOF\n"));
  EXPECT_NE(pdf.find("/Prev "), std::string_view::npos);
  EXPECT_NE(pdf.find("/Size 6\n"), std::string_view::npos);
  // Page 2 is written again as the top half, the new object 5 is the bottom half; both draw
  // object 4, and the page tree lists them in that order.
  const std::string_view top = object_at(pdf, 2), bottom = object_at(pdf, 5),
                         tree = object_at(pdf, 1);
  EXPECT_TRUE(
      top.starts_with("2 0 obj\n<< /Type /Page % 1\n   /Parent 1 0 R\n   /MediaBox [ "
                      "0.0000 10000.0000 100.0000 20000.0000 ]\n   /Contents 4 0 R\n"))
      << top.substr(0, 200);
  EXPECT_TRUE(
      bottom.starts_with("5 0 obj\n<< /Type /Page % 1\n   /Parent 1 0 R\n   /MediaBox [ "
                         "0.0000 0.0000 100.0000 10000.0000 ]\n   /Contents 4 0 R\n"))
      << bottom.substr(0, 200);
  EXPECT_TRUE(tree.starts_with("1 0 obj\n<< /Type /Pages\n   /Kids [ 2 0 R 5 0 R ]\n   /Count 2\n"))
      << tree.substr(0, 200);
}

// What is not one page as cairo writes it stays as it is: a large page rather than no file.
TEST(PdfPages, WhatIsNotOneCairoPageStaysAsItIs) {
  for (const std::string& pdf :
       {std::string(), std::string("not a PDF"),
        cairo_like_pdf("0 0 100 20000") + "9 0 obj\n<< /Type /Page % 2\n>>\nendobj\n",
        cairo_like_pdf("zero zero"),
        cairo_like_pdf("0 0 100 20000").substr(0, cairo_like_pdf("0 0 100 20000").find("trailer"))})
    EXPECT_EQ(fit_pdf_pages(pdf), pdf) << pdf;
}

}  // namespace
}  // namespace tarnwick::files
