#include "cli/picture.h"

#include <graphviz/gvc.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "files/number_text.h"
#include "files/pdf_pages.h"

namespace tarnwick::cli {
namespace {

struct ContextDeleter {
  void operator()(GVC_t* gvc) const { gvFreeContext(gvc); }
};
struct GraphDeleter {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};
struct DataDeleter {
  void operator()(char* data) const { gvFreeRenderData(data); }
};

// Graphviz reports through a process-wide callback; the last error of this thread is kept.
thread_local std::string last_error;

int keep_error(char* message) {
  last_error = message;
  while (!last_error.empty() && (last_error.back() == '\n' || last_error.back() == ' '))
    last_error.pop_back();
  return 0;
}

std::unexpected<std::string> graphviz_failure(std::string_view step) {
  return std::unexpected("Graphviz could not " + std::string(step) +
                         (last_error.empty() ? "" : ": " + last_error));
}

const char* renderer_of(Picture picture) {
  switch (picture) {
    case Picture::Png:
      return "png:cairo";
    case Picture::Pdf:
      return "pdf:cairo";
    case Picture::Svg:
      break;
  }
  return "svg";
}

// Graphviz's cairo bitmaps end below 32,767 pixels a side; past that it shrinks the whole
// picture to fit, with a warning of its own on standard error, into an unreadable strip.
constexpr double kMostPngPixels = 32767;
// Graphviz's cairo holds the whole bitmap in memory, four bytes a pixel: within the sides above it
// could take 4 GiB (and minutes), once for each renderer of --all.
constexpr double kMostPngArea = 1 << 28;
// Graphviz pads the layout by 4 points on every side.
constexpr double kPadPoints = 4;

// Removes the layout again however the drawing ends.
struct Layout {
  GVC_t* gvc;
  Agraph_t* graph;
  ~Layout() { gvFreeLayout(gvc, graph); }
};

// Graphviz names an unnamed graph after a count the process keeps, and an SVG holds that name
// as its title: a renderer that drew other charts before would give other bytes than a command
// that draws the chart alone. Every SVG gets the name the first graph of the process got.
std::string with_first_name(std::string svg, const std::string& name) {
  static const std::string first = name;
  if (name == first) return svg;
  for (const auto& [before, after] :
       {std::pair("<!-- Title: " + name + " Pages:", "<!-- Title: " + first + " Pages:"),
        std::pair("<title>" + name + "</title>", "<title>" + first + "</title>")}) {
    if (const std::size_t at = svg.find(before); at != std::string::npos)
      svg.replace(at, before.size(), after);
  }
  return svg;
}

}  // namespace

std::expected<std::string, std::string> render_picture(std::string_view dot, Picture picture,
                                                       double scale) {
  last_error.clear();
  agseterr(AGERR);
  agseterrf(keep_error);
  std::unique_ptr<GVC_t, ContextDeleter> gvc(gvContext());
  if (!gvc) return graphviz_failure("start");
  const std::string text(dot);  // agmemread wants a terminated string
  std::unique_ptr<Agraph_t, GraphDeleter> graph(agmemread(text.c_str()));
  if (!graph) return graphviz_failure("read the DOT text");
  if (picture == Picture::Png) {
    char dpi[32];
    std::snprintf(dpi, sizeof dpi, "%g", 96 * scale);
    agsafeset(graph.get(), const_cast<char*>("dpi"), dpi, const_cast<char*>(""));
  }
  if (gvLayout(gvc.get(), graph.get(), "dot") != 0) return graphviz_failure("lay out the chart");
  Layout layout{gvc.get(), graph.get()};
  if (picture == Picture::Png) {
    const boxf box = GD_bb(graph.get());
    const double pixels_a_point = 96 * scale / 72;
    const double columns = std::round((box.UR.x - box.LL.x + 2 * kPadPoints) * pixels_a_point);
    const double rows = std::round((box.UR.y - box.LL.y + 2 * kPadPoints) * pixels_a_point);
    const std::string size = "the PNG would be " + files::pixel_size(columns, rows);
    if (columns >= kMostPngPixels || rows >= kMostPngPixels)
      return std::unexpected(size +
                             ", more than Graphviz draws (32,767 a side); a smaller "
                             "--scale, --pdf or --svg holds it whole");
    if (columns * rows > kMostPngArea)
      return std::unexpected(size +
                             ", more than tarnwick draws at once (268,435,456, a gigabyte of "
                             "memory); a smaller --scale, --pdf or --svg holds it whole");
    // Graphviz draws nothing at all then, and says nothing.
    if (columns < 1 || rows < 1) return std::unexpected(size + "; a larger --scale draws it");
  }
  char* data = nullptr;
  unsigned int length = 0;
  const int rendered = gvRenderData(gvc.get(), graph.get(), renderer_of(picture), &data, &length);
  std::unique_ptr<char, DataDeleter> owned(data);
  if (rendered != 0 || !data || length == 0) return graphviz_failure("draw the chart");
  // A page larger than viewers open (a chart of a few hundred statements) is shown as pages
  // they do.
  if (picture == Picture::Pdf) return files::fit_pdf_pages(std::string(data, length));
  if (picture == Picture::Svg)
    return with_first_name(std::string(data, length), agnameof(graph.get()));
  return std::string(data, length);
}

}  // namespace tarnwick::cli
