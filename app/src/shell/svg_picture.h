// Pictures of the SVG text the page shows, drawn natively: what the window shows, at any size.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tarnwick::shell {

enum class PictureFormat { Png, Pdf };

// `svg` drawn whole, positions and texts as they are: a PNG of `scale` pixels per CSS pixel of
// its size (96 per inch), or a vector PDF of its size whose texts stay text: one page, or for a
// picture larger than viewers open on one page (files/pdf_pages.h), equal pages of its parts.
// Fails with a short reason for the user ("the picture would be 40,000 × 90,000 pixels, more
// than a PNG can hold here") when the text is no SVG or the picture is too large.
std::expected<std::string, std::string> draw_svg(std::string_view svg, PictureFormat format,
                                                 double scale);

}  // namespace tarnwick::shell
