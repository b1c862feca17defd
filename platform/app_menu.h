#pragma once
// The application menu on GTK: a GMenuModel menu bar built from the menu table, one
// GAction per item in the application's action map (so the menu is also reachable over
// the session bus, as GtkApplication exports it). No accelerators: the pages own their keys.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/native/menu/native_menu.h"

namespace lumvik {

// "app:toggle-sidebar" -> "app-toggle-sidebar": GAction names take no colon.
std::string menu_action_name(std::string_view id);

// Builds the menu bar model and registers one action per item in `actions`; each
// activation calls on_choice with the item's id. Main thread. The model is returned with
// a reference owned by the caller.
Result<BuiltMenu> build_gtk_app_menu(GActionMap* actions, std::function<void(std::string)> on_choice,
                                     GMenuModel** menubar);

}  // namespace lumvik
