// The native services the page calls through `window.webkit.messageHandlers`: "invoke" (a
// command call), "saveDialog" and "writeTextFile". Each call's promise settles exactly once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>

#include "gobject_ptr.h"
#include "js_value.h"
#include "main_loop_wake.h"
#include "shell/chart_folder.h"
#include "shell/command_queue.h"
#include "shell/file_writer.h"
#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

class PageServices {
 public:
  // Answers command calls with `handler`, run off the window's thread; save dialogs are modal to
  // `parent`, which must outlive this, and give the keyboard focus back to `view` (the web view
  // in `parent`) when they close.
  PageServices(WebKitUserContentManager* manager, CommandHandler handler, GtkWindow* parent,
               GtkWidget* view);
  PageServices(const PageServices&) = delete;
  PageServices& operator=(const PageServices&) = delete;
  ~PageServices();

  // The writer of the path chosen in the save dialog, for the other services that write it.
  FileWriter& file_writer() { return writer_; }
  // Tells where the file open in the window is, for the folder of the chart dialogs.
  void opened_file_from(std::function<std::optional<std::string>()> opened_file) {
    opened_file_ = std::move(opened_file);
  }

 private:
  struct PendingDialog {
    GObjectPtr<GtkFileChooserNative> dialog;
    PendingReply reply;
    bool chart = false;  // a dialog that saves a chart: it opens where the last chart went
  };

  static CallHandler on_invoke, on_save_dialog, on_write_text_file;
  static void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer self);

  GObjectPtr<WebKitUserContentManager> manager_;
  GtkWindow* parent_;
  GtkWidget* view_;
  FileWriter writer_;
  ChartFolder chart_folder_;
  std::function<std::optional<std::string>()> opened_file_;
  std::optional<PendingDialog> pending_;
  // Woken on the command thread when answers are ready; delivers them on the window's thread.
  MainLoopWake delivery_;
  std::optional<CommandQueue> commands_;  // last: its thread may schedule deliveries at once
};

}  // namespace tarnwick::shell::webkitgtk
