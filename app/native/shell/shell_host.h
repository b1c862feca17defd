#pragma once
// What the platform shell (platform/, GTK + WebKitGTK) offers the program: window
// operations and the ways into the main loop. No GTK here, so the window rules and
// start-up are tested with a stand-in host.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/native/menu/native_menu.h"
#include "core/base/error.h"
#include "core/dmx/byte_channel.h"

namespace lumvik {

// A window to create: one native window with one web view showing one page.
struct WindowSpec {
  std::string label;       // "main", "mini", "settings"
  std::string page;        // asset path, "/index.html"
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;       // 0: no minimum
  int min_height = 0;
  std::uint32_t background_rgba = 0x0D0E12FF;  // shown before the page paints
  bool resizable = true;
  bool decorated = true;
  bool visible = true;
  bool dark = false;       // the dark theme whatever the system's
  bool always_on_top = false;
  bool all_workspaces = false;
  bool centred = false;    // placed in the middle of the screen
};

// A rectangle on screen, in physical pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Window operations: main thread only. Each is best effort; a missing window is ignored.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual bool exists(std::string_view label) = 0;
  // Nothing when the window does not exist or the query fails.
  virtual std::optional<bool> is_visible(std::string_view label) = 0;
  virtual std::optional<bool> is_minimised(std::string_view label) = 0;
  virtual void show(std::string_view label) = 0;
  virtual void hide(std::string_view label) = 0;
  virtual void unminimise(std::string_view label) = 0;
  virtual void focus(std::string_view label) = 0;
  virtual void close(std::string_view label) = 0;  // destroys it
  // Sends an event to the page of one window (payload: JSON text).
  virtual void send(std::string_view label, std::string_view event, const std::string& payload_json) = 0;
  virtual void quit(int status) = 0;
  // macOS's Dock icon (regular against accessory); nothing to do on Linux.
  virtual void set_activation_regular(bool /*regular*/) {}
  // The system's appearance settings as the Appearance object (JSON text).
  virtual std::string appearance_json() = 0;
  // Whether the window has the keyboard focus; nothing when unknown.
  virtual std::optional<bool> has_focus(std::string_view /*label*/) { return std::nullopt; }
  // The window's outer size (x, y: its position); nothing when unknown.
  virtual std::optional<ScreenRect> outer_rect(std::string_view /*label*/) { return std::nullopt; }
  // Moves the window's outer top-left corner there.
  virtual void move(std::string_view /*label*/, int /*x*/, int /*y*/) {}
  // The work area of the screen the windows are on (the screen less panels and docks).
  virtual std::optional<ScreenRect> work_area() { return std::nullopt; }
};

class ShellHost : public WindowHost {
 public:
  // Any thread: runs fn on the main loop, soon and in order.
  virtual void post_to_main(std::function<void()> fn) = 0;
  // Any thread: events to the pages (payload: JSON text); best effort.
  virtual void emit_all(std::string_view event, std::string payload_json) = 0;
  virtual void emit_to(std::string_view window, std::string_view event, std::string payload_json) = 0;
  // Any thread: the byte channel a page made; null when no such page.
  virtual std::shared_ptr<ByteChannel> channel(std::string_view window, std::uint64_t channel_id) = 0;
  // Main thread: creates a window (a label already in use is refused).
  virtual Result<void> open_window(const WindowSpec& spec) = 0;
  // Any thread: runs fn on the main loop once `delay` has passed.
  virtual void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  // Main thread: builds the application menu from its table and shows it as the main
  // window's menu bar. A chosen "app:" item goes to on_choice; system items act by themselves.
  virtual Result<BuiltMenu> install_app_menu(std::function<void(std::string)> /*on_choice*/) {
    return fail("this shell has no application menu");
  }
  // Main thread: the menu-bar item (tray icon) with its menu ids "open", "mini" and "quit".
  // host_changed tells whether a host shows the item, now and whenever that changes.
  virtual Result<void> create_menu_bar_item(std::function<void(std::string)> /*on_menu*/,
                                            std::function<void(bool)> /*host_changed*/) {
    return fail("this shell has no menu-bar item");
  }
};

}  // namespace lumvik
