// The web view's context menus without the browser's navigation: the page is the whole
// application, so Back, Forward, Stop and Reload mean nothing (and Reload would lose the text),
// and so do the items that open a link or an image elsewhere or download it.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::shell::webkitgtk {

// Removes those items from `menu`, and the separators left at its ends or doubled.
// Returns false when nothing is left to show.
bool remove_navigation_items(WebKitContextMenu* menu);

// Applies remove_navigation_items to every context menu of `view`, showing none when it is empty.
void prune_context_menus(WebKitWebView* view);

}  // namespace tarnwick::shell::webkitgtk
