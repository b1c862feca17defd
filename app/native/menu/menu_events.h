#pragma once
// A choice in the application menu: the program's own items ("app:") go to the editor
// page of the main window, and only while that window is shown.

#include <string_view>

#include "app/native/shell/shell_host.h"

namespace lumvik {

inline constexpr std::string_view kMenuEvent = "lumvik://menu";
inline constexpr std::string_view kEditorCommandEvent = "lumvik://editor-command";

// True for the ids the editor page runs: "app:" and whatever follows.
bool is_editor_command(std::string_view id);

// Main thread. Dropped while the main window is missing or hidden (a failed query counts
// as hidden); other ids (system items, submenus) are ignored.
void handle_menu_event(WindowHost& host, std::string_view id);

}  // namespace lumvik
