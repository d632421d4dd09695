#include "cli/picture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <graphviz/gvc.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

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

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Around the layout Graphviz's PDF has its pad (4 points) and the PDF device's margin (36
// points) on every side; the command's DOT text sets neither.
constexpr double kPdfBorder = 4 + 36;

// The PDF of a laid-out chart larger than one page that viewers open: Graphviz's own drawing, at
// its own scale, cut into `pages`. Graphviz draws each page into a cairo context of ours, on a
// part of the PDF surface of that page's size, moved so that the page's part of the chart falls
// on it. (Graphviz finishes the surface it drew on, so it gets the part, which leaves the PDF
// surface open.)
std::expected<std::string, std::string> paged_pdf(GVC_t* gvc, Agraph_t* graph,
                                                  const files::PdfPages& pages) {
  std::string bytes;
  Surface pdf(cairo_pdf_surface_create_for_stream(append, &bytes, pages.width, pages.height));
  std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(pdf.get()));
  for (int row = 0; row < pages.rows; ++row) {
    for (int column = 0; column < pages.columns; ++column) {
      Surface part(cairo_surface_create_for_rectangle(pdf.get(), 0, 0, pages.width, pages.height));
      std::unique_ptr<cairo_t, CairoDestroy> page(cairo_create(part.get()));
      cairo_translate(page.get(), -column * pages.width, -row * pages.height);
      if (gvRenderContext(gvc, graph, "pdf:cairo", page.get()) != 0)
        return graphviz_failure("draw the chart");
      if (cairo_status(page.get()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(std::string("cannot draw the PDF: ") +
                               cairo_status_to_string(cairo_status(page.get())));
      page.reset();
      part.reset();
      cairo_show_page(cr.get());
    }
  }
  cr.reset();
  cairo_surface_finish(pdf.get());
  if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS)
    return std::unexpected(std::string("cannot draw the PDF: ") +
                           cairo_status_to_string(cairo_surface_status(pdf.get())));
  return bytes;
}

// Removes the layout again however the drawing ends.
struct Layout {
  GVC_t* gvc;
  Agraph_t* graph;
  ~Layout() { gvFreeLayout(gvc, graph); }
};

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
  if (picture == Picture::Pdf) {
    const boxf box = GD_bb(graph.get());
    const files::PdfPages pages = files::pdf_pages(std::ceil(box.UR.x - box.LL.x + 2 * kPdfBorder),
                                                   std::ceil(box.UR.y - box.LL.y + 2 * kPdfBorder));
    if (pages.columns > 1 || pages.rows > 1) return paged_pdf(gvc.get(), graph.get(), pages);
  }
  char* data = nullptr;
  unsigned int length = 0;
  const int rendered = gvRenderData(gvc.get(), graph.get(), renderer_of(picture), &data, &length);
  std::unique_ptr<char, DataDeleter> owned(data);
  if (rendered != 0 || !data) return graphviz_failure("draw the chart");
  return std::string(data, length);
}

}  // namespace tarnwick::cli
