/*
 * Turns SVG text into PNG or PDF bytes with librsvg and cairo. draw_svg parses the text, fixes the
 * resolution, reads the picture's size and then takes one of two branches, which share draw for
 * the rendering and append for collecting cairo's output in a string. The PDF branch has to finish
 * its surface before the bytes are complete, while the PNG branch checks its limits before it
 * allocates pixels. Failures come back as text that names the reason.
 */
#include "svg_picture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

#include "files/number_text.h"
#include "files/pdf_pages.h"

namespace tarnwick::shell {
namespace {

// Cairo's image surfaces end at 32,767 pixels a side; a quarter of a gigabyte of pixels is the
// most a picture may take in memory here.
constexpr double kMostPixelsASide = 32767;
// At ARGB32's four bytes a pixel, 64 × 1024 × 1024 pixels take 256 MiB.
constexpr double kMostPixels = 64.0 * 1024 * 1024;

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct HandleUnref {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// Cairo hands over its output in pieces, so each is added to the string behind `closure`, which
// has to outlive the surface that writes to it.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws the document on `surface` at `scale`; false when librsvg or cairo fail.
bool draw(RsvgHandle* handle, cairo_surface_t* surface, double width, double height, double scale) {
  std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface));
  // The viewport stays in CSS pixels and this maps it to the surface's units: at 0.75, a width of
  // 484 pixels fills 363 points.
  cairo_scale(cr.get(), scale, scale);
  const RsvgRectangle viewport{0, 0, width, height};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle, cr.get(), &viewport, &error);
  if (error) g_error_free(error);
  // An error sticks to a cairo context, so one look after the drawing also finds earlier failures.
  return drawn && cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::expected<std::string, std::string> draw_svg(std::string_view svg, PictureFormat format,
                                                 double scale) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleUnref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) {
    const std::string why = error ? error->message : "not an SVG picture";
    if (error) g_error_free(error);
    return std::unexpected("the chart could not be read (" + why + ")");
  }
  // Has to come before the size is read, since it turns physical units into pixels: 363pt × 96 /
  // 72 = 484.
  rsvg_handle_set_dpi(handle.get(), 96);
  double width = 0, height = 0;  // CSS pixels
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 ||
      height <= 0)
    return std::unexpected(std::string("the chart has no size"));
  std::string bytes;
  if (format == PictureFormat::Pdf) {
    // 72 points an inch for 96 pixels: the page has the picture's own size.
    Surface surface(
        cairo_pdf_surface_create_for_stream(append, &bytes, width * 0.75, height * 0.75));
    if (!draw(handle.get(), surface.get(), width, height, 0.75))
      return std::unexpected(std::string("the PDF could not be drawn"));
    // Writes what is left of the PDF into `bytes`; only after this does the status cover the whole
    // output.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      return std::unexpected(std::string("the PDF could not be drawn"));
    // A page larger than viewers open is shown as pages they do.
    return files::fit_pdf_pages(std::move(bytes));
  }
  // Rounding up keeps a partly covered last row: 332pt is 442.67 pixels, so 443 rows at scale 1
  // and 1,771 at scale 4.
  const double columns = std::ceil(width * scale), rows = std::ceil(height * scale);
  // Compared as doubles, ahead of the casts to int below, which could not hold a very large size.
  if (columns > kMostPixelsASide || rows > kMostPixelsASide || columns * rows > kMostPixels)
    return std::unexpected("the picture would be " + files::pixel_size(columns, rows) +
                           ", more than a PNG can hold here; a smaller scale, PDF or SVG holds it "
                           "whole");
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(columns),
                                             static_cast<int>(rows)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return std::unexpected(std::string("there is not enough memory for the picture"));
  if (!draw(handle.get(), surface.get(), width, height, scale) ||
      cairo_surface_write_to_png_stream(surface.get(), append, &bytes) != CAIRO_STATUS_SUCCESS)
    return std::unexpected(std::string("the PNG could not be drawn"));
  return bytes;
}

}  // namespace tarnwick::shell
