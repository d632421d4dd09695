#include "files/pdf_pages.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::files {

PdfPages pdf_pages(double width, double height) {
  const auto parts = [](double length) {
    return std::max(1, static_cast<int>(std::ceil(length / kMostPdfPagePoints)));
  };
  const int columns = parts(width), rows = parts(height);
  return {columns, rows, width / columns, height / rows};
}

}  // namespace tarnwick::files
