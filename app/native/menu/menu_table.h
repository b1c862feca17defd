#pragma once
// The application menu as constant data: six submenus, each with its entries in order.
// The shell builds its menu bar from this table once; only labels and enabled flags
// change afterwards.

#include <span>
#include <string_view>

namespace lumvik {

enum class MenuEntryKind { item, predefined, separator, hidden };

struct MenuTableEntry {
  MenuEntryKind kind;
  std::string_view id;     // empty for a separator
  std::string_view label;  // the English label the menu starts with
};

struct MenuTableSubmenu {
  std::string_view id;  // "menu:file"
  std::string_view label;
  std::span<const MenuTableEntry> entries;
};

std::span<const MenuTableSubmenu> app_menu_table();

// Items the Linux menu leaves out: the system's services submenu and the hide / show-all
// items have nothing to act on here.
bool left_out_on_linux(std::string_view id);

}  // namespace lumvik
