/*
 * Shows the question about unsaved changes and returns at once; the answer comes later through a
 * callback. The callback sits on the heap and belongs to the signal connection, which frees it
 * through `forget` when the dialog goes.
 */
#include "unsaved_question.h"

#include <utility>

namespace tarnwick::shell::webkitgtk {
namespace {

using Answered = std::function<void(UnsavedChoice)>;

void forget(gpointer data, GClosure*) {
  delete static_cast<Answered*>(data);
}

// The dialog (and with it `data`) goes before the answer is handled.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
  // Moved out first, because destroying the dialog frees `data`.
  Answered answered = std::move(*static_cast<Answered*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Every response other than the Save and Discard buttons, closing the window included, counts as
  // Cancel.
  answered(response == GTK_RESPONSE_ACCEPT   ? UnsavedChoice::Save
           : response == GTK_RESPONSE_REJECT ? UnsavedChoice::Discard
                                             : UnsavedChoice::Cancel);
}

}  // namespace

void ask_unsaved(GtkWindow* parent, const std::string& question, Answered answered) {
  // The question goes through "%s", so a percent sign in it is shown and not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", question.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                           "Your changes will be lost if you don't save them.");
  gtk_window_set_title(GTK_WINDOW(dialog), kUnsavedQuestionTitle);
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Discard", GTK_RESPONSE_REJECT, "_Cancel",
                         GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  // Return saves: the first button would otherwise take the focus, and Return with it.
  gtk_widget_grab_focus(
      gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));
  // The closure owns the copy made here; `forget` must stay its only deleter.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_response),
                        new Answered(std::move(answered)), forget, GConnectFlags{});
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace tarnwick::shell::webkitgtk
