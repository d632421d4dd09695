// How a picture too large for one PDF page is cut into pages that every viewer opens.
#pragma once

namespace tarnwick::files {

// The longest side, in points, of a PDF page that common viewers still open (200 inches):
// Acrobat refuses larger pages, and other viewers follow it.
inline constexpr double kMostPdfPagePoints = 14400;

// Equal pages that together hold a picture, at its own scale.
struct PdfPages {
  int columns = 1, rows = 1;
  double width = 0, height = 0;  // of each page, in points
  bool operator==(const PdfPages&) const = default;
};

// The fewest equal pages of at most kMostPdfPagePoints a side that hold a picture of `width` ×
// `height` points; one page of the picture's size when it fits. The pages are read row by row
// from the top left, page (column c, row r) showing the part from (c × width, r × height).
PdfPages pdf_pages(double width, double height);

}  // namespace tarnwick::files
