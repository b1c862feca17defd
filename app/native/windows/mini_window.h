#pragma once
// The mini window: a small frameless stage window that the menu-bar item shows and hides.

#include <atomic>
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

// The editor's request, kept until the mini window's page takes it: at a first start the editor
// asks before that page may have loaded, and an event sent to a page still loading is lost.
class StageWarmRequest {
 public:
  void ask() { pending_.store(true); }
  // True once per request.
  bool take() { return pending_.exchange(false); }

 private:
  std::atomic<bool> pending_{false};
};

// Sent to the editor's page when the mini window's page has warmed a part: "first" (the active
// show's own stage, which the editor's stage waits for on a first start) or "all".
inline constexpr std::string_view kStageWarmedEvent = "lumvik://stage-warmed";
bool is_stage_warm_part(std::string_view part);

}  // namespace lumvik
