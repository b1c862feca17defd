/*
 * Holds the menu as compile-time arrays, one for each submenu, which kTable ties together through
 * spans. app_menu_table hands out a view of that table without copying; everything it points to
 * lives as long as the program. The table is the same on each platform: left_out_on_linux only
 * judges an id, and the code that builds the menu has to ask it. The id's prefix matters later,
 * since only "app:" choices are passed on to the editor page.
 */
#include "app/native/menu/menu_table.h"

#include <array>

namespace lumvik {
namespace {

using K = MenuEntryKind;
// The empty id matches neither the "app:" check nor the Linux list.
constexpr MenuTableEntry kSeparator{K::separator, "", ""};

// On Linux four of these entries go but their separators stay, which puts three separators in a
// row before Quit.
constexpr std::array kAppEntries = {
    MenuTableEntry{K::predefined, "sys:about", "About lumvik"},
    kSeparator,
    MenuTableEntry{K::item, "app:settings", "Settings\u2026"},
    MenuTableEntry{K::item, "app:check-updates", "Check for Updates\u2026"},
    kSeparator,
    MenuTableEntry{K::predefined, "sys:services", "Services"},
    kSeparator,
    MenuTableEntry{K::predefined, "sys:hide", "Hide lumvik"},
    MenuTableEntry{K::predefined, "sys:hide-others", "Hide Others"},
    MenuTableEntry{K::predefined, "sys:show-all", "Show All"},
    kSeparator,
    MenuTableEntry{K::predefined, "sys:quit", "Quit lumvik"},
};

// Import Capture is the one entry of kind hidden; its id and label stay in the table all the same.
constexpr std::array kFileEntries = {
    MenuTableEntry{K::item, "app:add-lights", "Add Fixtures\u2026"},
    MenuTableEntry{K::item, "app:add-object", "Add Object\u2026"},
    MenuTableEntry{K::hidden, "app:import-capture", "Import Capture\u2026"},
    kSeparator,
    MenuTableEntry{K::item, "app:export-plan-pdf", "Export Floor Plan as PDF\u2026"},
    kSeparator,
    MenuTableEntry{K::predefined, "sys:close-window", "Close Window"},
};

// All of these are predefined, so NativeMenu::apply can change their labels but skips their
// enabled flags.
constexpr std::array kEditEntries = {
    MenuTableEntry{K::predefined, "sys:undo", "Undo"},
    MenuTableEntry{K::predefined, "sys:redo", "Redo"},
    kSeparator,
    MenuTableEntry{K::predefined, "sys:cut", "Cut"},
    MenuTableEntry{K::predefined, "sys:copy", "Copy"},
    MenuTableEntry{K::predefined, "sys:paste", "Paste"},
    MenuTableEntry{K::predefined, "sys:select-all", "Select All"},
};

// The labels are starting values: "Hide Sidebar" fits a sidebar that is shown, and
// NativeMenu::apply can set another text by id.
constexpr std::array kViewEntries = {
    MenuTableEntry{K::item, "app:view-front", "Front"},
    MenuTableEntry{K::item, "app:view-wide", "Wide"},
    MenuTableEntry{K::item, "app:view-top", "Top"},
    MenuTableEntry{K::item, "app:view-side", "Side"},
    MenuTableEntry{K::item, "app:view-plan", "Floor Plan"},
    kSeparator,
    MenuTableEntry{K::item, "app:toggle-sidebar", "Hide Sidebar"},
    MenuTableEntry{K::item, "app:toggle-inspector", "Hide Inspector"},
    kSeparator,
    MenuTableEntry{K::item, "app:zoom-in", "Zoom In"},
    MenuTableEntry{K::item, "app:zoom-out", "Zoom Out"},
    MenuTableEntry{K::item, "app:zoom-reset", "Actual Size"},
    kSeparator,
    MenuTableEntry{K::item, "app:show-recordings", "Recordings"},
    MenuTableEntry{K::item, "app:show-dmx", "DMX Monitor"},
    kSeparator,
    MenuTableEntry{K::item, "app:show-mode", "Show Mode"},
    MenuTableEntry{K::predefined, "sys:fullscreen", "Enter Full Screen"},
};

constexpr std::array kWindowEntries = {
    MenuTableEntry{K::predefined, "sys:minimize", "Minimize"},
    MenuTableEntry{K::predefined, "sys:zoom", "Zoom"},
};

constexpr std::array kHelpEntries = {
    MenuTableEntry{K::item, "app:get-started", "Get Started"},
    MenuTableEntry{K::item, "app:report", "Report a Problem\u2026"},
};

// The spans point into the arrays above, so those must stay at namespace scope. Their lengths are
// deduced, and a new entry needs no count changed.
constexpr std::array kTable = {
    MenuTableSubmenu{"menu:app", "lumvik", kAppEntries},
    MenuTableSubmenu{"menu:file", "File", kFileEntries},
    MenuTableSubmenu{"menu:edit", "Edit", kEditEntries},
    MenuTableSubmenu{"menu:view", "View", kViewEntries},
    MenuTableSubmenu{"menu:window", "Window", kWindowEntries},
    MenuTableSubmenu{"menu:help", "Help", kHelpEntries},
};

}  // namespace

std::span<const MenuTableSubmenu> app_menu_table() { return kTable; }

// The ids must match the table's exactly; one renamed only there would no longer be left out.
bool left_out_on_linux(std::string_view id) {
  return id == "sys:services" || id == "sys:hide" || id == "sys:hide-others" || id == "sys:show-all";
}

}  // namespace lumvik
