// The application's files in the window: the page's "document" requests, closing the window and
// files dropped onto it reach the application's DocumentHandler, which works through a
// GtkDesktop.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "desktop.h"
#include "file_drop.h"
#include "gobject_ptr.h"
#include "js_value.h"
#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

class DocumentService {
 public:
  // Serves `window` and its web view `view`, whose page posts to `manager`.
  DocumentService(WebKitUserContentManager* manager, GtkWindow* window, WebKitWebView* view,
                  const DocumentHandlerFactory& make);
  DocumentService(const DocumentService&) = delete;
  DocumentService& operator=(const DocumentService&) = delete;
  ~DocumentService();

  // The file open in the window, as the application's handler knows it.
  std::optional<std::string> opened_file() const { return handler_->opened_file(); }

 private:
  static CallHandler on_request;
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);

  GObjectPtr<WebKitUserContentManager> manager_;
  GObjectPtr<GtkWindow> window_;  // held: the user may close it before this goes
  GtkDesktop desktop_;
  std::unique_ptr<DocumentHandler> handler_;
  FileDrop drop_;
};

}  // namespace tarnwick::shell::webkitgtk
