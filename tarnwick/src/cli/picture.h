// Pictures of a DOT text, laid out and drawn by Graphviz's own library in this process.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace tarnwick::cli {

// Lays `dot` out with Graphviz's dot engine and returns the picture's bytes: SVG text (texts
// sized with the fonts' real metrics), a PNG of `scale` × 96 pixels per inch, or a vector PDF
// (on pages that viewers open, files/pdf_pages.h).
// Fails with Graphviz's own description when it refuses the text or cannot draw it, and with
// the size asked for when a PNG would be larger than Graphviz draws.
std::expected<std::string, std::string> render_picture(std::string_view dot, Picture picture,
                                                       double scale);

}  // namespace tarnwick::cli
