/*
 * Serves three calls from the page: running a command, choosing a file to save to, and writing
 * text to a file. A command goes into the queue together with its reply; when answers are ready
 * the queue wakes the main loop, and `deliver` runs from there. A save dialog parks its reply in
 * `pending_` until the user responds, and that response also tells `writer_` which path was
 * chosen. A later write call goes through the same `writer_` and is answered before its handler
 * returns.
 */
#include "page_services.h"

#include <string>
#include <utility>

#include "js_value.h"

namespace tarnwick::shell::webkitgtk {
namespace {

PageServices* from(gpointer self) {
  return static_cast<PageServices*>(self);
}

JSCContext* context_of(JSCValue* message) {
  return jsc_value_get_context(message);
}

GObjectPtr<JSCValue> element(JSCValue* array, guint index) {
  return GObjectPtr<JSCValue>(jsc_value_object_get_property_at_index(array, index));
}

// Gives 0 for anything that is not an array, so a missing or mistyped list makes the loops over it
// run zero times.
guint length_of(JSCValue* value) {
  if (!jsc_value_is_array(value)) return 0;
  GObjectPtr<JSCValue> length(jsc_value_object_get_property(value, "length"));
  return static_cast<guint>(jsc_value_to_int32(length.get()));
}

// The dialog's file-type filters from the page's [{name, extensions: [...]}, ...].
void add_filters(GtkFileChooser* chooser, JSCValue* message) {
  GObjectPtr<JSCValue> filters(jsc_value_object_get_property(message, "filters"));
  for (guint i = 0; i < length_of(filters.get()); ++i) {
    auto filter_value = element(filters.get(), i);
    auto name = string_member(filter_value.get(), "name");
    // An entry without a name is skipped before its GtkFileFilter is made, so no unowned filter is
    // left behind.
    if (!name) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name->c_str());
    GObjectPtr<JSCValue> extensions(
        jsc_value_object_get_property(filter_value.get(), "extensions"));
    for (guint j = 0; j < length_of(extensions.get()); ++j) {
      auto extension = element(extensions.get(), j);
      if (!jsc_value_is_string(extension.get())) continue;
      g_autofree char* text = jsc_value_to_string(extension.get());
      // The page sends extensions without the dot: "svg" becomes the pattern "*.svg".
      gtk_file_filter_add_pattern(filter, (std::string("*.") + text).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

}  // namespace

PageServices::PageServices(WebKitUserContentManager* manager, CommandHandler handler,
                           GtkWindow* parent, GtkWidget* view)
    : manager_(add_ref(manager)),
      parent_(parent),
      view_(view),
      delivery_([this] { commands_->deliver(); }) {
  // The queue and `delivery_` call each other, so the queue is made here, once `delivery_` exists,
  // and before the handlers below can push to it.
  commands_.emplace(std::move(handler), [this] { delivery_.wake(); });
  receive_calls(manager,
                {{"invoke", on_invoke},
                 {"saveDialog", on_save_dialog},
                 {"writeTextFile", on_write_text_file}},
                this);
}

PageServices::~PageServices() {
  // The handlers hold a bare pointer to this object, so they are cut off before the queue and the
  // other members go.
  g_signal_handlers_disconnect_by_data(manager_.get(), this);
  if (pending_) g_signal_handlers_disconnect_by_data(pending_->dialog.get(), this);
  commands_.reset();  // its thread has ended: no delivery is asked for after this
}

gboolean PageServices::on_invoke(WebKitUserContentManager*, JSCValue* message,
                                 WebKitScriptMessageReply* reply, gpointer self) {
  auto command = string_member(message, "cmd");
  if (!command) {
    reply_error(reply, "invoke needs a string `cmd`");
    return TRUE;
  }
  // The reply travels with the command, so this handler returns while the page's promise is still
  // open; the queue's answer settles it later.
  from(self)->commands_->push(std::move(*command), json_member(message, "args"),
                              [pending = PendingReply(reply, message)](
                                  CommandQueue::Answer answer) { pending.answer_text(answer); });
  return TRUE;
}

gboolean PageServices::on_save_dialog(WebKitUserContentManager*, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer self) {
  PageServices& services = *from(self);
  // `pending_` has room for one reply, so a second call is turned down at once instead of
  // replacing the first one's.
  if (services.pending_) {
    reply_error(reply, "a save dialog is already open");
    return TRUE;
  }
  const std::string title = string_member(message, "title").value_or("Save");
  GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
      title.c_str(), services.parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, message);
  if (auto name = string_member(message, "name"))
    gtk_file_chooser_set_current_name(chooser, name->c_str());
  const bool chart = string_member(message, "kind") == "chart";
  // A chart's dialog opens where the last chart went, else beside the file open in the window.
  const auto opened = chart && services.opened_file_ ? services.opened_file_() : std::nullopt;
  if (auto folder = chart ? services.chart_folder_.suggest(opened) : std::nullopt)
    gtk_file_chooser_set_current_folder(chooser, folder->c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
  g_signal_connect(dialog.get(), "response", G_CALLBACK(on_dialog_response), self);
  // Taken before `dialog` is moved into `pending_`, which must be filled before the dialog is
  // shown because the response handler reads it.
  GtkNativeDialog* shown = GTK_NATIVE_DIALOG(dialog.get());
  services.pending_ = PendingDialog{std::move(dialog), PendingReply(reply, message), chart};
  gtk_native_dialog_show(shown);
  return TRUE;
}

void PageServices::on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer self) {
  PageServices& services = *from(self);
  // The local keeps the dialog and the reply until the handler returns. Moving out of an optional
  // leaves it engaged, so the reset is what lets the next saveDialog call through.
  PendingDialog pending = std::move(*services.pending_);
  services.pending_.reset();
  g_signal_handlers_disconnect_by_data(dialog, self);
  // The keys typed next belong to the page, whatever had the focus before the dialog opened.
  gtk_window_present(services.parent_);
  gtk_widget_grab_focus(services.view_);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (chosen) path = chosen;
  }
  // The page holds paths as text; a name that is not UTF-8 could not be given back exactly.
  if (path && !g_utf8_validate(path->data(), static_cast<gssize>(path->size()), nullptr)) {
    services.writer_.allow(std::nullopt);
    return pending.reply.answer_text(std::unexpected("the chosen file name is not UTF-8"));
  }
  // After a cancel `path` is empty and the writer is told so too; the page then gets an answer
  // without a path.
  services.writer_.allow(path);
  // Only an accepted chart dialog changes the remembered folder; a cancelled one or another kind
  // leaves it alone.
  if (path && pending.chart) services.chart_folder_.chosen(*path);
  if (path)
    pending.reply.answer_text(*path);
  else
    pending.reply.answer_done({});
}

gboolean PageServices::on_write_text_file(WebKitUserContentManager*, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
  auto path = string_member(message, "path");
  auto contents = string_member(message, "contents");
  // This tests for a missing value, not an empty one.
  if (!path || !contents) {
    reply_error(reply, "writeTextFile needs a string `path` and a string `contents`");
    return TRUE;
  }
  // The path is the one the page sent, not one remembered here; if the write fails, the writer's
  // error text becomes the page's error.
  auto written = from(self)->writer_.write(*path, *contents);
  if (written)
    reply_null(reply, context_of(message));
  else
    reply_error(reply, written.error());
  return TRUE;
}

}  // namespace tarnwick::shell::webkitgtk
