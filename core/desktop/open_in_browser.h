#pragma once
// Opening an address in the user's browser: xdg-open run with the address as its one
// argument (never through a shell) in a session of its own, with no descriptor of this
// process past the standard three, and left to run: the opener may
// start the browser itself and stay until it closes, so nothing waits for it. A small
// detached thread collects its exit, whose status is not looked at.

#include <string_view>

#include "core/base/error.h"

namespace lumvik {

inline constexpr const char* kOpenProgram = "/usr/bin/xdg-open";

// Fails with the system's text when the program cannot be started.
Result<void> open_in_browser(std::string_view address, const char* program = kOpenProgram);

}  // namespace lumvik
