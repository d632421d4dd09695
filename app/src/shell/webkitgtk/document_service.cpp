/*
 * Connects a window's script messages, close requests and file drops to one document handler, made
 * by the given factory. A request's action and arguments go to the handler along with a callback
 * that holds the reply, so the answer may come after the signal handler has returned. A close
 * request takes its result straight from the handler.
 */
#include "document_service.h"

#include <string>
#include <utility>

#include "js_value.h"

namespace tarnwick::shell::webkitgtk {

// The members are built in the order they are declared, and each needs the one before it: the
// handler is made with the desktop, and the drop watcher refers to the handler. Destruction runs
// the other way.
DocumentService::DocumentService(WebKitUserContentManager* manager, GtkWindow* window,
                                 WebKitWebView* view, const DocumentHandlerFactory& make)
    : manager_(add_ref(manager)),
      window_(add_ref(window)),
      desktop_(window, view),
      handler_(make(desktop_)),
      drop_(view, *handler_) {
  receive_calls(manager, {{"document", on_request}}, this);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
}

DocumentService::~DocumentService() {
  g_signal_handlers_disconnect_by_data(manager_.get(), this);
  g_signal_handlers_disconnect_by_data(window_.get(), this);
}

gboolean DocumentService::on_request(WebKitUserContentManager*, JSCValue* message,
                                     WebKitScriptMessageReply* reply, gpointer self) {
  auto action = string_member(message, "action");
  if (!action) {
    reply_error(reply, "document needs a string `action`");
    return TRUE;
  }
  static_cast<DocumentService*>(self)->handler_->page_request(
      *action, json_member(message, "args"),
      [pending = PendingReply(reply, message)](std::expected<std::string, std::string> answer) {
        pending.answer_text(answer);
      });
  return TRUE;
}

// TRUE keeps the window open; the handler closes it once the user has answered.
gboolean DocumentService::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return !static_cast<DocumentService*>(self)->handler_->close_requested();
}

}  // namespace tarnwick::shell::webkitgtk
