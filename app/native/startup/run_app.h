#pragma once
// The program's entry: builds the application context, hands the shell its hooks and
// runs the event loop until the program quits.

#include "app/native/shell/shell_hooks.h"

namespace lumvik {

using ShellRunner = int (*)(ShellHooks);

// Returns the process exit status. `run_shell` is the platform shell (run_shell_app).
int run_app(ShellRunner run_shell);

}  // namespace lumvik
