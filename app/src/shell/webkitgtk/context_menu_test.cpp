/*
 * Checks remove_navigation_items on menus described as lists of names. menu_of builds a WebKit
 * menu from a case's list, the function under test prunes it, and items_of turns the rest back
 * into names, so a failure shows two readable lists. The table of names and actions serves both
 * directions.
 */
#include "context_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarnwick::shell::webkitgtk {
namespace {

using Items = std::vector<std::string>;

// Each action may appear only once, or items_of would list its item under two names. A name that
// is missing here makes menu_of throw, while an action that is missing drops out of items_of's
// result.
const std::map<std::string, WebKitContextMenuAction> kActions = {
    {"Back", WEBKIT_CONTEXT_MENU_ACTION_GO_BACK},
    {"Forward", WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD},
    {"Stop", WEBKIT_CONTEXT_MENU_ACTION_STOP},
    {"Reload", WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
    {"Cut", WEBKIT_CONTEXT_MENU_ACTION_CUT},
    {"Copy", WEBKIT_CONTEXT_MENU_ACTION_COPY},
    {"Paste", WEBKIT_CONTEXT_MENU_ACTION_PASTE},
    {"Select All", WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
    {"Open Image", WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW},
    {"Download Image", WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK},
    {"Copy Image", WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD},
    {"Copy Image Address", WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD},
    {"Open Link", WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW},
};

// A menu of stock items by name; "-" is a separator.
WebKitContextMenu* menu_of(const Items& items) {
  // The caller owns the returned menu and releases it with g_object_unref.
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (const std::string& name : items)
    webkit_context_menu_append(
        menu, name == "-" ? webkit_context_menu_item_new_separator()
                          : webkit_context_menu_item_new_from_stock_action(kActions.at(name)));
  return menu;
}

Items items_of(WebKitContextMenu* menu) {
  Items items;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    // Separators have no entry in kActions, so they are told apart before the lookup by action.
    if (webkit_context_menu_item_is_separator(item)) {
      items.push_back("-");
      continue;
    }
    for (const auto& [name, action] : kActions)
      if (webkit_context_menu_item_get_stock_action(item) == action) items.push_back(name);
  }
  return items;
}

struct Case {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  Items menu;
  Items left;  // empty: no menu is shown
};

class ContextMenuTest : public testing::TestWithParam<Case> {};

TEST_P(ContextMenuTest, LeavesNoNavigation) {
  const Case& c = GetParam();
  WebKitContextMenu* menu = menu_of(c.menu);
  // This call changes the menu, so it has to come before items_of reads it. Its result should be
  // true exactly when something stays: "Page" loses all four items and expects false.
  EXPECT_EQ(remove_navigation_items(menu), !c.left.empty());
  EXPECT_EQ(items_of(menu), c.left);
  g_object_unref(menu);
}

// SeparatorsLeftAlone covers each way a separator can go. The first has no remaining item before
// it; the second waits after Copy; the third goes because one is already waiting; Paste confirms
// the second; the fourth waits after Paste and goes at the end, as Stop is removed too. That
// leaves Copy, one separator and Paste.
INSTANTIATE_TEST_SUITE_P(
    Menus, ContextMenuTest,
    testing::Values(
        // What the web view offers over the page's background and over the chart's picture.
        Case{"Page", {"Back", "Forward", "Stop", "Reload"}, {}},
        Case{"Image",
             {"Open Image", "Download Image", "Copy Image", "Copy Image Address"},
             {"Copy Image", "Copy Image Address"}},
        Case{"Link", {"Open Link", "-", "Back", "Reload"}, {}},
        // The editor keeps its editing items.
        Case{"Editor",
             {"Cut", "Copy", "Paste", "-", "Select All"},
             {"Cut", "Copy", "Paste", "-", "Select All"}},
        Case{"SeparatorsLeftAlone",
             {"Back", "-", "Copy", "-", "Reload", "-", "Paste", "-", "Stop"},
             {"Copy", "-", "Paste"}},
        Case{"OnlySeparatorsLeft", {"-", "Back", "-"}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwick::shell::webkitgtk
