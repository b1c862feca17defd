/*
 * Builds the mini window's description, opens it unless a window with its label exists, and judges
 * warm-up requests from plain strings without asking the host.
 */
#include "app/native/windows/mini_window.h"

#include <cstdio>

namespace lumvik {

WindowSpec mini_window_spec() {
  WindowSpec mini;
  mini.label = "mini";
  mini.page = "/mini.html";
  mini.title = "lumvik";
  mini.width = 480;
  mini.height = 360;
  mini.background_rgba = 0x0D0E12FF;
  mini.resizable = false;
  mini.decorated = false;
  mini.visible = false;
  mini.dark = true;
  mini.always_on_top = true;
  mini.all_workspaces = true;
  return mini;
}

// A null setting is read as empty text, which is neither "0" nor "1", so automated decides:
// ("main", false, null) is granted and ("main", true, null) is refused.
bool warm_ahead_wanted(std::string_view window, bool automated, const char* setting) {
  if (window != "main") return false;
  const std::string_view chosen = setting ? setting : "";
  if (chosen == "0") return false;
  return !automated || chosen == "1";
}

bool is_stage_warm_part(std::string_view part) { return part == "first" || part == "all"; }

void create_mini_window(ShellHost& host) {
  if (host.exists("mini")) return;
  if (auto opened = host.open_window(mini_window_spec()); !opened) {
    std::fprintf(stderr, "lumvik: couldn't open the mini stage: %s\n", opened.error().message.c_str());
  }
}

}  // namespace lumvik
