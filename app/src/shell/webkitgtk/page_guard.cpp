#include "page_guard.h"

#include <gtk/gtk.h>

#include <utility>

namespace tarnwick::shell::webkitgtk {
namespace {

gboolean handled(WebKitWebView*, gpointer) {
  return TRUE;
}

gboolean deny_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// The page's own window-management calls do nothing (WebKit would resize or move the window
// itself when automated); added before any script of the page runs.
constexpr const char* kRefuseWindowCalls = R"(
for (const name of ['resizeTo', 'resizeBy', 'moveTo', 'moveBy', 'close', 'print'])
  Object.defineProperty(window, name, {value: () => undefined, writable: false, configurable: false});
)";

void refuse_window_calls(WebKitWebView* view) {
  WebKitUserScript* script =
      webkit_user_script_new(kRefuseWindowCalls, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
  webkit_user_script_unref(script);
}

}  // namespace

PageGuard::PageGuard(WebKitWebView* view, std::string entry_uri)
    : view_(add_ref(view)), entry_uri_(std::move(entry_uri)) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  refuse_window_calls(view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view, "permission-request", G_CALLBACK(deny_permission), this);
  // Returning TRUE stops the web view's own handling: no fullscreen, no printing.
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(handled), this);
  g_signal_connect(view, "print", G_CALLBACK(handled), this);
}

PageGuard::~PageGuard() {
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

gboolean PageGuard::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  auto& guard = *static_cast<PageGuard*>(self);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      // Only the shell's own loads of the entry (the first, and one after each lost page); a
      // reload or a link would lose what the user typed.
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (!guard.entry_loaded_ && guard.entry_uri_ == uri) {
        guard.entry_loaded_ = true;
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      // What the web view cannot show it would download; the page never asks for that.
      if (webkit_response_policy_decision_is_mime_type_supported(
              WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        webkit_policy_decision_use(decision);
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    default:  // a new window
      webkit_policy_decision_ignore(decision);
      return TRUE;
  }
}

}  // namespace tarnwick::shell::webkitgtk
