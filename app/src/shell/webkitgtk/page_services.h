// The native services the page calls through `window.webkit.messageHandlers`: "invoke" (a
// command call), "saveDialog" and "writeTextFile". Each call's promise settles exactly once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "gobject_ptr.h"
#include "shell/file_writer.h"
#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

class PageServices {
 public:
  // Answers calls with `handler`; save dialogs are modal to `parent`, which must outlive this.
  PageServices(WebKitUserContentManager* manager, CommandHandler handler, GtkWindow* parent);
  PageServices(const PageServices&) = delete;
  PageServices& operator=(const PageServices&) = delete;
  ~PageServices();

 private:
  struct PendingDialog {
    GObjectPtr<GtkFileChooserNative> dialog;
    ReplyPtr reply;
    GObjectPtr<JSCContext> context;
  };

  static gboolean on_invoke(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_save_dialog(WebKitUserContentManager*, JSCValue* message,
                                 WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_write_text_file(WebKitUserContentManager*, JSCValue* message,
                                     WebKitScriptMessageReply* reply, gpointer self);
  static void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer self);

  GObjectPtr<WebKitUserContentManager> manager_;
  CommandHandler handler_;
  GtkWindow* parent_;
  FileWriter writer_;
  std::optional<PendingDialog> pending_;
};

}  // namespace tarnwick::shell::webkitgtk
