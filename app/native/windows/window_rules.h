#pragma once
// What happens when the user closes, focuses, minimises or resizes a window, how a page
// learns whether its stage can be seen, and how the main window is brought forward.
// Runs on the main thread against the shell's window operations.

#include <functional>
#include <string_view>

#include "app/native/shell/shell_hooks.h"
#include "app/native/shell/shell_host.h"

namespace lumvik {

inline constexpr std::string_view kStageVisibleEvent = "lumvik://stage-visible";
inline constexpr std::string_view kAppearanceEvent = "lumvik://appearance";

struct WindowRules {
  // Reads keepInMenuBar (under the preferences lock); asked only for close requests.
  std::function<bool()> keep_in_menu_bar;
  // Whether a menu-bar item exists to bring a hidden main window back. Without one,
  // closing the main window quits rather than leaving a process nobody can reach.
  std::function<bool()> menu_bar_item_present;
  // The mini window lost focus (it hides itself unless pinned); empty: nothing.
  std::function<void()> hide_mini_on_blur;
};

// The window-event handler: the close rules, focus and resize updates.
CloseDecision handle_window_event(WindowHost& host, const WindowRules& rules, const WindowEvent& event);

// Shown and not minimised; a failed visibility query counts as not visible, a failed
// minimised query as not minimised.
bool stage_visible(WindowHost& host, std::string_view label);

// Tells a window whether its stage can be seen; a shown main window first hides the mini.
void hide_mini_when_main_shown(WindowHost& host, std::string_view label);

void emit_stage_visible(WindowHost& host, std::string_view label, bool visible);

// The one way the main window is brought forward: hides the mini window, then
// unminimises, shows, tells and focuses the main window.
void show_main_window(WindowHost& host);

}  // namespace lumvik
