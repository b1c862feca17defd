#pragma once
// The GTK application that hosts lumvik's web-view windows.

#include "app/native/shell/shell_hooks.h"

namespace lumvik {

// Runs the application on this thread until it quits; returns the exit status. A second
// launch hands over to the running instance (its second_launch hook) and returns 0.
// Command-line arguments are not looked at.
int run_shell_app(ShellHooks hooks);

}  // namespace lumvik
