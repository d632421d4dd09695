#include "document_service.h"

#include <memory>
#include <string>
#include <utility>

#include "js_value.h"

namespace tarnwick::shell::webkitgtk {

DocumentService::DocumentService(WebKitUserContentManager* manager, GtkWindow* window,
                                 WebKitWebView* view, const DocumentHandlerFactory& make)
    : manager_(
          GObjectPtr<WebKitUserContentManager>(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager)))),
      window_(GObjectPtr<GtkWindow>(GTK_WINDOW(g_object_ref(window)))),
      desktop_(window, view),
      handler_(make(desktop_)),
      drop_(view, *handler_) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "document",
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::document", G_CALLBACK(on_request),
                   this);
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
      [reply = std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply),
                                                         webkit_script_message_reply_unref),
       context = std::shared_ptr<JSCContext>(
           JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), g_object_unref)](
          std::expected<std::string, std::string> answer) {
        if (answer)
          reply_string(reply.get(), context.get(), *answer);
        else
          reply_error(reply.get(), answer.error());
      });
  return TRUE;
}

// TRUE keeps the window open; the handler closes it once the user has answered.
gboolean DocumentService::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return !static_cast<DocumentService*>(self)->handler_->close_requested();
}

}  // namespace tarnwick::shell::webkitgtk
