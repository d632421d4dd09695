/*
 * Answers the page's calls that draw an SVG to a file or to the clipboard, or that copy text. Each
 * handler first checks the message's members and answers a malformed call with an error at once.
 * Drawing runs as a background task whose result goes to a second function, which settles the
 * page's call through a PendingReply. Saving needs the FileWriter's permission for the path before
 * any work begins; the copying calls do not consult it.
 */
#include "export_services.h"

#include <expected>
#include <filesystem>
#include <string>
#include <utility>

#include "background.h"
#include "clipboard.h"
#include "files/atomic_write.h"
#include "js_value.h"
#include "shell/svg_picture.h"

namespace tarnwick::shell::webkitgtk {
namespace {

ExportServices* from(gpointer self) {
  return static_cast<ExportServices*>(self);
}

// The member `scale` of the message: a number above 0 and at most 16, else 1.
double scale_of(JSCValue* message) {
  if (!jsc_value_is_object(message)) return 1;
  // A message without `scale` gives an undefined value here, which is not a number and so ends as
  // 1 below.
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(message, "scale"));
  if (!jsc_value_is_number(value.get())) return 1;
  const double scale = jsc_value_to_double(value.get());
  // 0.5 and 16 pass as they are; 0, -2 and 17 give 1, and so does NaN, since it fails the
  // comparison.
  return scale > 0 && scale <= 16 ? scale : 1;
}

}  // namespace

ExportServices::ExportServices(WebKitUserContentManager* manager, FileWriter& writer)
    : manager_(add_ref(manager)), writer_(writer) {
  receive_calls(manager,
                {{"writePicture", on_write_picture},
                 {"copyPicture", on_copy_picture},
                 {"copyText", on_copy_text}},
                this);
}

ExportServices::~ExportServices() {
  // The manager can outlive this, and a handler left connected would be called with a dangling
  // `self`.
  g_signal_handlers_disconnect_by_data(manager_.get(), this);
}

gboolean ExportServices::on_write_picture(WebKitUserContentManager*, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
  FileWriter& writer = from(self)->writer_;
  auto path = string_member(message, "path");
  auto svg = string_member(message, "svg");
  auto format = string_member(message, "format");
  // An empty optional differs from both names, so a missing `format` is refused here too.
  if (!path || !svg || (format != "png" && format != "pdf")) {
    reply_error(
        reply,
        "writePicture needs a string `path`, a string `svg` and `format` \"png\" or \"pdf\"");
    return TRUE;
  }
  // The permission is used up now, whatever comes later; a big chart is drawn and written off
  // the window's thread, which keeps taking input meanwhile.
  if (auto taken = writer.take(*path); !taken) {
    reply_error(reply, taken.error());
    return TRUE;
  }
  const PictureFormat picture = format == "png" ? PictureFormat::Png : PictureFormat::Pdf;
  // The captures are filled here, before the task starts, so the task works on its own strings and
  // number and never touches the JavaScript message.
  compute_in_background(
      [picture, scale = scale_of(message), path = std::move(*path),
       svg = std::move(*svg)]() -> std::expected<void, std::string> {
        const std::filesystem::path file(path);
        auto drawn = draw_svg(svg, picture, scale);
        // Only the file's name goes into the text: for /tmp/chart.png it begins "Could not save
        // chart.png: ", followed by the reason.
        if (!drawn)
          return std::unexpected("Could not save " + file.filename().string() + ": " +
                                 drawn.error());
        // A failed drawing has already returned, so the file is written only with a complete
        // picture.
        if (auto written = files::write_file_atomically(file, *drawn); !written)
          return std::unexpected(could_not_save(file, written.error()));
        return {};
      },
      [pending = PendingReply(reply, message)](const std::expected<void, std::string>& outcome) {
        pending.answer_done(outcome);
      });
  return TRUE;
}

gboolean ExportServices::on_copy_picture(WebKitUserContentManager*, JSCValue* message,
                                         WebKitScriptMessageReply* reply, gpointer) {
  auto svg = string_member(message, "svg");
  if (!svg) {
    reply_error(reply, "copyPicture needs a string `svg`");
    return TRUE;
  }
  compute_in_background(
      [scale = scale_of(message), svg = std::move(*svg)] {
        return draw_svg(svg, PictureFormat::Png, scale);
      },
      // The clipboard is GTK's, so it is filled on the window's thread.
      [pending =
           PendingReply(reply, message)](const std::expected<std::string, std::string>& drawn) {
        // A drawing error and a clipboard error meet in `copied`, so the page gets both with the
        // same prefix.
        auto copied = drawn ? copy_png(*drawn) : std::unexpected(drawn.error());
        if (!copied)
          return pending.answer_done(
              std::unexpected("Could not copy the picture: " + copied.error()));
        pending.answer_done({});
      });
  return TRUE;
}

gboolean ExportServices::on_copy_text(WebKitUserContentManager*, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer) {
  auto text = string_member(message, "text");
  if (!text) {
    reply_error(reply, "copyText needs a string `text`");
    return TRUE;
  }
  // There is nothing to draw, so the call is answered before the handler returns and needs no
  // PendingReply.
  copy_text(*text);
  reply_null(reply, jsc_value_get_context(message));
  return TRUE;
}

}  // namespace tarnwick::shell::webkitgtk
