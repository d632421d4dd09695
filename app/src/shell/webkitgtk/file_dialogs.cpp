/*
 * Shows a native file chooser and hands its answer to a callback later, without blocking the
 * caller. choose_file sets up the dialog and moves it, with the callback, into a heap-allocated
 * Pending that travels as the signal's data. The response handler takes that Pending back, turns
 * the response into a path or nothing, and calls the callback.
 */
#include "file_dialogs.h"

#include <memory>
#include <utility>

#include "gobject_ptr.h"

namespace tarnwick::shell::webkitgtk {
namespace {

// Owns the dialog while it is on screen: GTK does not keep a native dialog alive as it does a
// window.
struct Pending {
  GObjectPtr<GtkFileChooserNative> dialog;
  Desktop::Chosen chosen;
};

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& wanted : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, wanted.name.c_str());
    // A filter without extensions shows every file; one with "png" gets the pattern "*.png".
    if (wanted.extensions.empty()) gtk_file_filter_add_pattern(filter, "*");
    for (const std::string& extension : wanted.extensions)
      gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  // `pending` is freed when this returns, so a further response must not arrive with the same
  // pointer.
  g_signal_handlers_disconnect_by_data(dialog, data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (chosen && g_utf8_validate(chosen, -1, nullptr)) path = chosen;
  }
  // The dialog goes when this returns, after its answer has been handled.
  auto keep = std::move(pending->dialog);
  pending->chosen(std::move(path));
}

}  // namespace

void choose_file(GtkWindow* parent, GtkFileChooserAction action, const std::string& title,
                 const std::vector<FileFilter>& filters, const std::optional<std::string>& folder,
                 const std::optional<std::string>& name, Desktop::Chosen chosen) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
      title.c_str(), parent, action, save ? "_Save" : "_Open", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, save);
  add_filters(chooser, filters);
  if (folder) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
  if (save && name) gtk_file_chooser_set_current_name(chooser, name->c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
  // Taken before the move below, which leaves `dialog` empty; Pending holds the reference from
  // then on.
  GtkNativeDialog* shown = GTK_NATIVE_DIALOG(dialog.get());
  auto* pending = new Pending{std::move(dialog), std::move(chosen)};
  g_signal_connect(shown, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(shown);
}

}  // namespace tarnwick::shell::webkitgtk
