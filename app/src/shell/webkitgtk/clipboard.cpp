/*
 * Hands text and pictures to the GTK clipboard, decoding a PNG into a pixbuf first because GTK
 * takes pictures in that form.
 */
#include "clipboard.h"

#include <gtk/gtk.h>

#include "gobject_ptr.h"

namespace tarnwick::shell::webkitgtk {

void copy_text(std::string_view text) {
  // The explicit length means the view needs no terminating null.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(),
                         static_cast<gint>(text.size()));
}

std::expected<void, std::string> copy_png(std::string_view png) {
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  GError* error = nullptr;
  // Closing tells the loader that no more bytes follow, so incomplete data can still fail there.
  // The chain stops at the first failure, so `error` is set at most once.
  const bool read =
      loader &&
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(),
                              &error) &&
      gdk_pixbuf_loader_close(loader.get(), &error);
  if (!read) {
    const std::string why = error ? error->message : "no PNG reader";
    if (error) g_error_free(error);
    return std::unexpected(why);
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  if (!pixbuf) return std::unexpected(std::string("no picture"));
  gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pixbuf);
  return {};
}

}  // namespace tarnwick::shell::webkitgtk
