#pragma once
// The GTK application that hosts lumvik's web-view windows.

namespace lumvik {

// Runs the application's event loop on this thread; returns the process exit status.
int run_shell_app(int argc, char** argv);

}  // namespace lumvik
