#pragma once
// Opening an address in the user's browser: xdg-open run with the address as its one
// argument (never through a shell), waited for; its exit status is not looked at.

#include <string_view>

#include "core/base/error.h"

namespace lumvik {

inline constexpr const char* kOpenProgram = "/usr/bin/xdg-open";

// Fails with the system's text when the program cannot be started or waited for.
Result<void> open_in_browser(std::string_view address, const char* program = kOpenProgram);

}  // namespace lumvik
