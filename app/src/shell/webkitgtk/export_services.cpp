#include "export_services.h"

#include <expected>
#include <filesystem>
#include <memory>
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
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(message, "scale"));
  if (!jsc_value_is_number(value.get())) return 1;
  const double scale = jsc_value_to_double(value.get());
  return scale > 0 && scale <= 16 ? scale : 1;
}

// The page's pending answer, kept until the work off the window's thread is done.
struct Answer {
  std::shared_ptr<WebKitScriptMessageReply> reply;
  std::shared_ptr<JSCContext> context;

  Answer(WebKitScriptMessageReply* r, JSCValue* message)
      : reply(webkit_script_message_reply_ref(r), webkit_script_message_reply_unref),
        context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), g_object_unref) {}
  void operator()(const std::expected<void, std::string>& outcome) const {
    if (outcome)
      reply_null(reply.get(), context.get());
    else
      reply_error(reply.get(), outcome.error());
  }
};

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
  // The permission is used up now, whatever comes later; a big chart is drawn and written off
  // the window's thread, which keeps taking input meanwhile.
  if (auto taken = writer.take(*path); !taken) {
    reply_error(reply, taken.error());
    return TRUE;
  }
  const PictureFormat picture = format == "png" ? PictureFormat::Png : PictureFormat::Pdf;
  auto outcome = std::make_shared<std::expected<void, std::string>>();
  run_in_background(
      [outcome, picture, scale = scale_of(message), path = std::move(*path),
       svg = std::move(*svg)] {
        const std::filesystem::path file(path);
        auto drawn = draw_svg(svg, picture, scale);
        if (!drawn) {
          *outcome =
              std::unexpected("Could not save " + file.filename().string() + ": " + drawn.error());
          return;
        }
        if (auto written = files::write_file_atomically(file, *drawn); !written)
          *outcome = std::unexpected(could_not_save(file, written.error()));
      },
      [outcome, answer = Answer(reply, message)] { answer(*outcome); });
  return TRUE;
}

gboolean ExportServices::on_copy_picture(WebKitUserContentManager*, JSCValue* message,
                                         WebKitScriptMessageReply* reply, gpointer) {
  auto svg = string_member(message, "svg");
  if (!svg) {
    reply_error(reply, "copyPicture needs a string `svg`");
    return TRUE;
  }
  auto drawn = std::make_shared<std::expected<std::string, std::string>>();
  run_in_background(
      [drawn, scale = scale_of(message), svg = std::move(*svg)] {
        *drawn = draw_svg(svg, PictureFormat::Png, scale);
      },
      // The clipboard is GTK's, so it is filled on the window's thread.
      [drawn, answer = Answer(reply, message)] {
        auto copied = *drawn ? copy_png(**drawn) : std::unexpected(drawn->error());
        if (!copied)
          return answer(std::unexpected("Could not copy the picture: " + copied.error()));
        answer({});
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
  copy_text(*text);
  reply_null(reply, jsc_value_get_context(message));
  return TRUE;
}

}  // namespace tarnwick::shell::webkitgtk
