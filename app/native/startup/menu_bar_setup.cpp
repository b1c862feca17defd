/*
 * Connects the host's menu callbacks to the program's menu and window handling. Both functions
 * store what they build in Program, and the callbacks refer to it and to the host, so these must
 * outlive the callbacks.
 */
#include "app/native/startup/menu_bar_setup.h"

#include <cstdio>

#include "app/native/menu/menu_events.h"
#include "app/native/startup/program.h"
#include "app/native/windows/mini_window.h"

namespace lumvik {

Result<void> install_app_menu(Program& program, ShellHost& host) {
  auto built = host.install_app_menu([&host](std::string id) { handle_menu_event(host, id); });
  if (!built) return std::unexpected(built.error());
  program.menu = std::make_unique<NativeMenu>(std::move(*built), [&host](std::function<void()> job) {
    host.post_to_main(std::move(job));
  });
  return {};
}

void install_menu_bar_item(Program& program, ShellHost& host) {
  program.menu_bar = std::make_unique<MenuBarState>();
  // Dereferences program.state, which must be set by now. It is built before the item because the
  // item's callbacks keep a reference to it.
  program.menu_bar_context = std::make_unique<MenuBarContext>(MenuBarContext{
      host,
      *program.menu_bar,
      program.state->mini_pinned,
      [] { return TrayClock::now(); },
      [&host](std::chrono::milliseconds delay, std::function<void()> job) {
        host.post_to_main_after(delay, std::move(job));
      },
      [&host] {
        create_mini_window(host);
        return host.exists("mini");
      },
      [&host] { host.quit(0); },
  });
  MenuBarContext& context = *program.menu_bar_context;
  auto created = host.create_menu_bar_item(
      [&context](std::string id) { handle_tray_menu_event(context, id); },
      [&program, &host](bool shown) {
        program.menu_bar_shown.store(shown);
        // A lost host can no longer bring a hidden main window back: bring it back now.
        if (!shown && host.exists("main") && !host.is_visible("main").value_or(false)) show_main_window(host);
      });
  if (!created) std::fprintf(stderr, "lumvik: no menu-bar item: %s\n", created.error().message.c_str());
  // Asks for the flag at each call, so the window rules follow a host that comes or goes; it
  // starts false.
  program.window_rules.menu_bar_item_present = [&program] { return program.menu_bar_shown.load(); };
  program.window_rules.hide_mini_on_blur = [&context] { hide_mini_on_blur(context); };
}

}  // namespace lumvik
