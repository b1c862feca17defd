#pragma once
// The menu-bar item (on Linux a tray icon through a status-notifier host): its menu opens
// the main window, shows the mini stage or quits; a click toggles the mini stage, which
// hides itself when it loses focus unless pinned. Every handler runs on the main thread;
// the tray itself (GTK, the indicator) is the shell's, this is the logic behind it.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "app/native/shell/shell_host.h"
#include "app/native/state/guarded.h"

namespace lumvik {

using TrayClock = std::chrono::steady_clock;

// Registered once, never saved: when the mini window last hid itself on focus loss, when
// the last accepted click came, and the icon's rectangle as the shell last told it.
struct MenuBarState {
  Guarded<std::optional<TrayClock::time_point>> hidden_at;
  Guarded<std::optional<TrayClock::time_point>> clicked_at;
  Guarded<std::optional<ScreenRect>> icon;
};

struct TrayEvent {
  enum class Kind { click, double_click, enter, move, leave };
  enum class Button { left, right, middle };
  Kind kind = Kind::click;
  Button button = Button::left;
  bool released = true;
  std::optional<ScreenRect> icon;  // where the icon is, when the host tells it
};

// What the handlers work with; the shell fills it in, tests give fakes.
struct MenuBarContext {
  WindowHost& windows;
  MenuBarState& state;
  const std::atomic<bool>& mini_pinned;
  std::function<TrayClock::time_point()> now;
  // Runs fn on the main loop after the delay.
  std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
  // Creates the hidden mini window; false (with the reason written to standard error) when it fails.
  std::function<bool()> create_mini;
  // Exits the application with status 0.
  std::function<void()> quit;
};

inline constexpr std::chrono::milliseconds kClickSpacing{500};
inline constexpr std::chrono::milliseconds kClickAfterHide{300};

// "open", "mini" (the click's action as a menu entry, for hosts without a left click) and
// "quit"; any other id does nothing.
void handle_tray_menu_event(MenuBarContext& context, std::string_view id);

void handle_tray_event(MenuBarContext& context, const TrayEvent& event);

// The mini window lost focus: it hides now, or after what is left of the click's 500 ms,
// when it is still unfocused, visible and unpinned then.
void hide_mini_on_blur(MenuBarContext& context);

// Where the mini window goes: centred on the icon, above it when there is room, else at
// its top. Without an icon, the work area's top-right corner stands in for it.
std::optional<std::pair<int, int>> tray_centre_position(const std::optional<ScreenRect>& icon,
                                                        const std::optional<ScreenRect>& work_area, int width,
                                                        int height);

}  // namespace lumvik
