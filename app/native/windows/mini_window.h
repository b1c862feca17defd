#pragma once
// The mini window: a small frameless stage window that the menu-bar item shows and hides.

#include <string_view>

#include "app/native/shell/shell_host.h"

namespace lumvik {

WindowSpec mini_window_spec();

// Creates the mini window, hidden. A failure is written to standard error and otherwise
// ignored: the program runs without its mini stage.
void create_mini_window(ShellHost& host);

// Sent to the mini window's page when it is to compile and draw, in its own web process, the
// stage's programs that the editor may need next, so that Mesa's shader cache holds them
// before the editor's page waits for them (the page's stage/warmAhead.ts).
inline constexpr std::string_view kStageWarmAheadEvent = "lumvik://stage-warm-ahead";

// Whether the editor's request for that is granted: from the main window only; not while
// WebDriver drives the pages (their tests would share the machine with it) unless
// LUMVIK_WARM_AHEAD is "1"; never when it is "0". `setting` is that variable, or null.
bool warm_ahead_wanted(std::string_view window, bool automated, const char* setting);

}  // namespace lumvik
