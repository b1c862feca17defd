#pragma once
// Start-up's part of the application menu and the menu-bar item.

#include "app/native/shell/shell_host.h"

namespace lumvik {

struct Program;

// Builds the application menu and keeps it as NativeMenu; its failure stops the start.
Result<void> install_app_menu(Program& program, ShellHost& host);

// Creates the menu-bar item. Never fatal: without a tray (or a host to show it) the
// program runs on, and closing the main window quits as it would without one.
void install_menu_bar_item(Program& program, ShellHost& host);

}  // namespace lumvik
