#pragma once
// The mini window: a small frameless stage window that the menu-bar item shows and hides.

#include "app/native/shell/shell_host.h"

namespace lumvik {

WindowSpec mini_window_spec();

// Creates the mini window, hidden. A failure is written to standard error and otherwise
// ignored: the program runs without its mini stage.
void create_mini_window(ShellHost& host);

}  // namespace lumvik
