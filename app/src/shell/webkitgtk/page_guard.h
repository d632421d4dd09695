// Keeps the page in place: the web view shows the app's entry document and nothing else and
// grants the page no window-management requests or permissions (dropped files: FileDrop).
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "gobject_ptr.h"

namespace tarnwick::shell::webkitgtk {

class PageGuard {
 public:
  // Guards `view`, which will load `entry_uri` once; every later navigation is refused.
  PageGuard(WebKitWebView* view, std::string entry_uri);

  // The page was lost: lets the shell load the entry once more.
  void allow_reload() { entry_loaded_ = false; }
  PageGuard(const PageGuard&) = delete;
  PageGuard& operator=(const PageGuard&) = delete;
  ~PageGuard();

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

  GObjectPtr<WebKitWebView> view_;
  std::string entry_uri_;
  bool entry_loaded_ = false;
};

}  // namespace tarnwick::shell::webkitgtk
