#include "files/pdf_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tarnwick::files {
namespace {

// The number that follows `key` from `at` on ("/Size 14": 14), or -1.
long number_after(std::string_view text, std::string_view key, std::size_t at = 0) {
  const std::size_t found = text.find(key, at);
  if (found == std::string_view::npos) return -1;
  long value = -1;
  return std::sscanf(std::string(text.substr(found + key.size(), 24)).c_str(), " %ld", &value) == 1
             ? value
             : -1;
}

std::string format(const char* pattern, double a, double b, double c, double d) {
  char out[160];
  std::snprintf(out, sizeof out, pattern, a, b, c, d);
  return out;
}

}  // namespace

PdfPages pdf_pages(double width, double height) {
  const auto parts = [](double length) {
    return std::max(1, static_cast<int>(std::ceil(length / kMostPdfPagePoints)));
  };
  const int columns = parts(width), rows = parts(height);
  return {columns, rows, width / columns, height / rows};
}

// The pages are added as an incremental update: the page object is written again as the first
// page, further copies of it follow as new objects, all with the same content and resources but
// each with its own media box, and the page tree is written again to list them.
std::string fit_pdf_pages(std::string pdf) {
  const std::string_view text(pdf);
  const std::size_t page_at = text.find("<< /Type /Page ");
  if (page_at == std::string_view::npos || text.find("<< /Type /Page ", page_at + 1) != text.npos)
    return pdf;
  const std::size_t object_at = text.rfind(" 0 obj", page_at);
  const std::size_t number_at = object_at == text.npos ? text.npos : text.rfind('\n', object_at);
  const std::size_t page_end = text.find("endobj", page_at);
  const std::size_t box_at = text.find("/MediaBox [", page_at);
  if (number_at == text.npos || page_end == text.npos || box_at == text.npos || box_at > page_end)
    return pdf;
  const long page_number = number_after(text, "\n", number_at);
  const long parent = number_after(text, "/Parent", page_at);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const std::size_t box_end = text.find(']', box_at);
  if (box_end == text.npos ||
      std::sscanf(std::string(text.substr(box_at + 11, box_end - box_at - 11)).c_str(),
                  "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4)
    return pdf;
  const PdfPages pages = pdf_pages(x1 - x0, y1 - y0);
  if (pages.columns == 1 && pages.rows == 1) return pdf;

  const std::size_t trailer_at = text.rfind("trailer");
  const long size = number_after(text, "/Size", trailer_at);
  const long root = number_after(text, "/Root", trailer_at);
  const long info = number_after(text, "/Info", trailer_at);
  const long previous = number_after(text, "startxref", trailer_at);
  if (trailer_at == text.npos || page_number < 0 || parent < 0 || size < 0 || root < 0 ||
      previous < 0)
    return pdf;

  // The page object's dictionary with "%s" where its media box goes.
  const std::string before_box(text.substr(page_at, box_at - page_at));
  const std::string after_box(text.substr(box_end + 1, page_end - box_end - 1));
  std::vector<std::pair<long, std::size_t>> offsets;  // of the objects written, by number
  std::string kids;
  if (!pdf.ends_with('\n')) pdf += '\n';
  for (int row = 0; row < pages.rows; ++row) {
    for (int column = 0; column < pages.columns; ++column) {
      const long number =
          offsets.empty() ? page_number : size + static_cast<long>(offsets.size()) - 1;
      // Rows go down from the top, while PDF's y axis goes up.
      const double left = x0 + column * pages.width, top = y1 - row * pages.height;
      offsets.emplace_back(number, pdf.size());
      pdf += std::to_string(number) + " 0 obj\n" + before_box +
             format("/MediaBox [ %.4f %.4f %.4f %.4f ]", left, top - pages.height,
                    left + pages.width, top) +
             after_box + "endobj\n";
      kids += std::to_string(number) + " 0 R ";
    }
  }
  offsets.emplace_back(parent, pdf.size());
  pdf += std::to_string(parent) + " 0 obj\n<< /Type /Pages\n   /Kids [ " + kids + "]\n   /Count " +
         std::to_string(pages.columns * pages.rows) + "\n>>\nendobj\n";

  // The cross-reference section lists each object written; each entry takes 20 bytes.
  std::ranges::sort(offsets);
  const std::size_t xref_at = pdf.size();
  pdf += "xref\n";
  for (std::size_t i = 0; i < offsets.size();) {
    std::size_t run = 1;
    while (i + run < offsets.size() && offsets[i + run].first == offsets[i].first + long(run))
      ++run;
    pdf += std::to_string(offsets[i].first) + ' ' + std::to_string(run) + '\n';
    for (std::size_t j = i; j < i + run; ++j) {
      char entry[32];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[j].second);
      pdf += entry;
    }
    i += run;
  }
  const long new_size = std::max(size, offsets.back().first + 1);
  pdf += "trailer\n<< /Size " + std::to_string(new_size) + "\n   /Root " + std::to_string(root) +
         " 0 R\n" + (info >= 0 ? "   /Info " + std::to_string(info) + " 0 R\n" : "") + "   /Prev " +
         std::to_string(previous) + "\n>>\nstartxref\n" + std::to_string(xref_at) + "\n%%EOF\n";
  return pdf;
}

}  // namespace tarnwick::files
