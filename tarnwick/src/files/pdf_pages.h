// A PDF too large for the page size that viewers open, cut into pages they do.
#pragma once

#include <string>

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
// `height` points; one page of the picture's size when it fits.
PdfPages pdf_pages(double width, double height);

// Returns `pdf`, a one-page PDF as cairo writes it, unchanged when its page fits; otherwise with
// that page shown as pdf_pages() of it, read row by row from the top left, each page a window
// onto the one drawing (which is not repeated, so the file grows by a few hundred bytes). A PDF
// of another form (several pages, compressed cross-references) is returned as it is: better a
// large page than no file.
std::string fit_pdf_pages(std::string pdf);

}  // namespace tarnwick::files
