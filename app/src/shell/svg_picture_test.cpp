#include "svg_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "testing/png_size.h"

namespace tarnwick::shell {
namespace {

// A picture as Graphviz writes it: 363 × 332 points, white behind, texts in Times.
constexpr std::string_view kSvg = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="363pt" height="332pt" viewBox="0.00 0.00 362.98 332.00" xmlns="http://www.w3.org/2000/svg">
<g id="graph0" class="graph" transform="scale(1 1) rotate(0) translate(4 328)">
<polygon fill="white" stroke="none" points="-4,4 -4,-328 358.98,-328 358.98,4 -4,4"/>
<g class="node"><title>D4</title>
<polygon fill="none" stroke="black" points="172.88,-252 0.12,-234 172.88,-216 345.63,-234 172.88,-252"/>
<text text-anchor="middle" x="172.88" y="-229.8" font-family="Times,serif" font-size="14.00">(a &gt; b &amp;&amp; größer(&quot;日本語&quot;))?</text>
</g>
<text text-anchor="middle" x="172.88" y="-101.8" font-family="Times,serif" font-size="14.00">return x;</text>
</g>
</svg>
)svg";

using testing::png_size;

// 363 points are 484 CSS pixels; the scale multiplies them.
TEST(SvgPicture, PngOfThePicturesSizeTimesTheScale) {
  for (const auto& [scale, width, height] :
       {std::tuple{1.0, 484u, 443u}, {2.0, 968u, 886u}, {4.0, 1936u, 1771u}}) {
    const auto png = draw_svg(kSvg, PictureFormat::Png, scale);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png_size(*png), std::pair(width, height)) << scale;
  }
}

// What poppler's tools read back from a PDF: `pdfinfo` (the `-f 1 -l N` page sizes too) or
// `pdftotext` of one page.
class PdfFile {
 public:
  explicit PdfFile(const std::string& bytes)
      : file_(std::filesystem::temp_directory_path() /
              ("svg_picture_test_" + std::to_string(getpid()) + ".pdf")) {
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  ~PdfFile() { std::filesystem::remove(file_); }
  std::string info(int pages = 0) const {
    return read("pdfinfo " + (pages > 0 ? "-f 1 -l " + std::to_string(pages) + " " : "") + "'" +
                file_.string() + "'");
  }
  std::string text(int page) const {
    const std::string p = std::to_string(page);
    return read("pdftotext -f " + p + " -l " + p + " '" + file_.string() + "' -");
  }

 private:
  static std::string read(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    if (pipe) pclose(pipe);
    return out;
  }
  std::filesystem::path file_;
};

// The PDF's page has the picture's size, and its texts stay text.
TEST(SvgPicture, PdfOfThePicturesSizeWithItsTexts) {
  const auto pdf = draw_svg(kSvg, PictureFormat::Pdf, 1);
  ASSERT_TRUE(pdf) << pdf.error();
  ASSERT_TRUE(pdf->starts_with("%PDF-"));
  const PdfFile file(*pdf);
  const std::string text = file.text(1);
  const std::string info = file.info();
  EXPECT_NE(text.find("(a > b && größer(\"日本語\"))?"), std::string::npos) << text;
  EXPECT_NE(text.find("return x;"), std::string::npos) << text;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       363 x 332 pts"), std::string::npos) << info;
}

// A picture larger than the 14,400 points a side that viewers open on one page (a chart of some
// thousand statements) comes as equal pages within that size, at its own scale, each page
// showing its part: the texts there, and only those.
TEST(SvgPicture, PdfTooLargeForOnePageComesInPages) {
  const struct {
    std::string_view what;
    double width, height;  // points
    int pages;
    std::string_view page_size;
    std::vector<std::pair<double, double>> texts;  // where text i is; it belongs on page i + 1
  } cases[] = {
      {"tall", 363, 30000, 3, "363 x 10000 pts", {{100, 100}, {100, 15000}, {100, 29990}}},
      {"wide and tall",
       20000,
       15000,
       4,
       "10000 x 7500 pts",
       {{100, 100}, {19000, 200}, {300, 14000}, {15000, 7600}}},
  };
  for (const auto& c : cases) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(c.width) + "pt\" height=\"" + std::to_string(c.height) +
                      "pt\" viewBox=\"0 0 " + std::to_string(c.width) + " " +
                      std::to_string(c.height) + "\">";
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      svg += "<text x=\"" + std::to_string(c.texts[i].first) + "\" y=\"" +
             std::to_string(c.texts[i].second) + "\" font-size=\"14\">box" + std::to_string(i) +
             "</text>";
    svg += "</svg>";
    const auto pdf = draw_svg(svg, PictureFormat::Pdf, 1);
    ASSERT_TRUE(pdf) << c.what << ": " << pdf.error();
    const PdfFile file(*pdf);
    const std::string info = file.info(c.pages);
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos)
        << c.what << ": " << info;
    for (int page = 1; page <= c.pages; ++page) {
      char size[64];
      std::snprintf(size, sizeof size, "Page %4d size:  ", page);
      EXPECT_NE(info.find(size + std::string(c.page_size)), std::string::npos)
          << c.what << ": " << info;
      const std::string text = file.text(page);
      for (std::size_t i = 0; i < c.texts.size(); ++i)
        EXPECT_EQ(text.find("box" + std::to_string(i)) != std::string::npos,
                  static_cast<int>(i) + 1 == page)
            << c.what << ", page " << page << ": " << text;
    }
  }
}

TEST(SvgPicture, FailuresSayWhy) {
  const auto garbage = draw_svg("not a picture", PictureFormat::Png, 1);
  ASSERT_FALSE(garbage);
  EXPECT_TRUE(garbage.error().starts_with("the chart could not be read")) << garbage.error();
  EXPECT_FALSE(draw_svg("", PictureFormat::Pdf, 1));
  // 30,000 points high: 40,000 pixels at 1×, past what a PNG can hold here; PDF takes it.
  std::string tall(kSvg);
  tall.replace(tall.find("332pt"), 5, "30000pt");
  const auto png = draw_svg(tall, PictureFormat::Png, 1);
  ASSERT_FALSE(png);
  EXPECT_EQ(png.error(),
            "the picture would be 484 × 40,000 pixels, more than a PNG can hold here; a smaller "
            "scale, PDF or SVG holds it whole");
  EXPECT_TRUE(draw_svg(tall, PictureFormat::Pdf, 1));
}

}  // namespace
}  // namespace tarnwick::shell
