#include "export_services.h"

#include <filesystem>
#include <string>
#include <utility>

#include "clipboard.h"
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
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(message, "scale"));
  if (!jsc_value_is_number(value.get())) return 1;
  const double scale = jsc_value_to_double(value.get());
  return scale > 0 && scale <= 16 ? scale : 1;
}

}  // namespace

ExportServices::ExportServices(WebKitUserContentManager* manager, FileWriter& writer)
    : manager_(
          GObjectPtr<WebKitUserContentManager>(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager)))),
      writer_(writer) {
  const std::pair<const char*, GCallback> services[] = {
      {"writePicture", G_CALLBACK(on_write_picture)},
      {"copyPicture", G_CALLBACK(on_copy_picture)},
      {"copyText", G_CALLBACK(on_copy_text)},
  };
  for (const auto& [name, callback] : services) {
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name, nullptr);
    const std::string signal = std::string("script-message-with-reply-received::") + name;
    g_signal_connect(manager, signal.c_str(), callback, this);
  }
}

ExportServices::~ExportServices() {
  g_signal_handlers_disconnect_by_data(manager_.get(), this);
}

gboolean ExportServices::on_write_picture(WebKitUserContentManager*, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
  FileWriter& writer = from(self)->writer_;
  auto path = string_member(message, "path");
  auto svg = string_member(message, "svg");
  auto format = string_member(message, "format");
  if (!path || !svg || (format != "png" && format != "pdf")) {
    reply_error(
        reply,
        "writePicture needs a string `path`, a string `svg` and `format` \"png\" or \"pdf\"");
    return TRUE;
  }
  auto picture =
      draw_svg(*svg, format == "png" ? PictureFormat::Png : PictureFormat::Pdf, scale_of(message));
  if (!picture) {
    writer.allow(std::nullopt);  // the path chosen for this picture is not for another
    reply_error(reply, "Could not save " + std::filesystem::path(*path).filename().string() + ": " +
                           picture.error());
    return TRUE;
  }
  if (auto written = writer.write(*path, *picture); !written)
    reply_error(reply, written.error());
  else
    reply_null(reply, jsc_value_get_context(message));
  return TRUE;
}

gboolean ExportServices::on_copy_picture(WebKitUserContentManager*, JSCValue* message,
                                         WebKitScriptMessageReply* reply, gpointer) {
  auto svg = string_member(message, "svg");
  if (!svg) {
    reply_error(reply, "copyPicture needs a string `svg`");
    return TRUE;
  }
  auto picture = draw_svg(*svg, PictureFormat::Png, scale_of(message));
  auto copied = picture ? copy_png(*picture) : std::unexpected(picture.error());
  if (!copied)
    reply_error(reply, "Could not copy the picture: " + copied.error());
  else
    reply_null(reply, jsc_value_get_context(message));
  return TRUE;
}

gboolean ExportServices::on_copy_text(WebKitUserContentManager*, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer) {
  auto text = string_member(message, "text");
  if (!text) {
    reply_error(reply, "copyText needs a string `text`");
    return TRUE;
  }
  copy_text(*text);
  reply_null(reply, jsc_value_get_context(message));
  return TRUE;
}

}  // namespace tarnwick::shell::webkitgtk
