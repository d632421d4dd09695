#include "context_menu.h"

#include <vector>

namespace tarnwick::shell::webkitgtk {
namespace {

bool is_navigation(WebKitContextMenuItem* item) {
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    // Opening something elsewhere is refused, and downloading would write a file the user never
    // chose.
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
      return true;
    default:
      return false;
  }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  return !remove_navigation_items(menu);  // TRUE shows no menu
}

}  // namespace

bool remove_navigation_items(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> doomed;
  bool after_item = false;  // an item that stays comes before this one
  WebKitContextMenuItem* pending_separator = nullptr;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    if (is_navigation(item)) {
      doomed.push_back(item);
    } else if (webkit_context_menu_item_is_separator(item)) {
      // Kept only between two items that stay: the one before is known, the one after not yet.
      if (!after_item || pending_separator)
        doomed.push_back(item);
      else
        pending_separator = item;
    } else {
      after_item = true;
      pending_separator = nullptr;
    }
  }
  if (pending_separator) doomed.push_back(pending_separator);
  for (WebKitContextMenuItem* item : doomed) webkit_context_menu_remove(menu, item);
  return webkit_context_menu_get_n_items(menu) > 0;
}

void prune_context_menus(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace tarnwick::shell::webkitgtk
