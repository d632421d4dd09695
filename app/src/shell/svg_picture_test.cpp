#include "svg_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

std::pair<std::uint32_t, std::uint32_t> png_size(std::string_view png) {
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));
  return {be32(16), be32(20)};
}

// 363 points are 484 CSS pixels; the scale multiplies them.
TEST(SvgPicture, PngOfThePicturesSizeTimesTheScale) {
  for (const auto& [scale, width, height] :
       {std::tuple{1.0, 484u, 443u}, {2.0, 968u, 886u}, {4.0, 1936u, 1771u}}) {
    const auto png = draw_svg(kSvg, PictureFormat::Png, scale);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png_size(*png), std::pair(width, height)) << scale;
  }
}

// The PDF's page has the picture's size, and its texts stay text.
TEST(SvgPicture, PdfOfThePicturesSizeWithItsTexts) {
  const auto pdf = draw_svg(kSvg, PictureFormat::Pdf, 1);
  ASSERT_TRUE(pdf) << pdf.error();
  ASSERT_TRUE(pdf->starts_with("%PDF-"));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("svg_picture_test_" + std::to_string(getpid()) + ".pdf");
  std::ofstream(file, std::ios::binary) << *pdf;
  auto read = [&](const std::string& command, const std::string& after) {
    std::string out;
    FILE* pipe = popen((command + " '" + file.string() + "'" + after).c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    if (pipe) pclose(pipe);
    return out;
  };
  const std::string text = read("pdftotext", " -");
  const std::string info = read("pdfinfo", "");
  std::filesystem::remove(file);
  EXPECT_NE(text.find("(a > b && größer(\"日本語\"))?"), std::string::npos) << text;
  EXPECT_NE(text.find("return x;"), std::string::npos) << text;
  EXPECT_NE(info.find("Page size:       363 x 332 pts"), std::string::npos) << info;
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
