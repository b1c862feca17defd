#include <algorithm>
#include <thread>

#include "app/native/handlers/gdtf_share_handlers.h"
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/shows_setup.h"
#include "app/native/session/node_session.h"
#include "app/native/session/recording_session.h"
#include "app/native/startup/app_paths.h"
#include "app/native/startup/program.h"
#include "app/native/windows/mini_window.h"
#include "audio/pulse/music_support.h"

namespace lumvik {

Result<void> setup_app(Program& program, ShellHost& host) {
  program.host = &host;
  const AppContext& context = program.context;

  // 1. The main window, from its configuration entry.
  const WindowSpec* main = context.window("main");
  if (!main) return fail("the configuration has no main window");
  if (auto opened = host.open_window(*main); !opened) return std::unexpected(opened.error().wrapped("main window"));

  // The mini window, hidden. The menu-bar item is to create it at its first click; until
  // that item exists the window is made here, so that what is sent to it (show-saved) has
  // a page to reach. Its failure is not fatal.
  create_mini_window(host);

  // 2. The application menu comes with the menu issue (NativeMenu).

  // 3-5. Folders; UpdateState.
  LUMVIK_TRY(paths, resolve_app_paths(context.identifier, context.product_name));
  program.update = std::make_unique<UpdateState>(paths.skipped_update, context.updater.has_value());

  // 6-7. Shows store, crash hook and pending crash join here as their parts land.

  // 12, 15. AppState.
  program.state = std::make_unique<AppState>(
      paths, AssistantConfig{context.services.assistant_url, assistant_https_settings(context.services.ca_file)});

  // 6, 10. The shows store (its failure stops the start-up) and the user fixture folder.
  if (auto opened = open_app_stores(*program.state); !opened) return std::unexpected(opened.error().wrapped("shows store"));

  // 8. Preferences (a missing or damaged file gives the defaults); the first-start guide
  // joins with the shows store.
  *program.state->preferences.lock() = read_preferences(paths.preferences);

  // 9-11. LiveShared, user fixtures and usage analytics join here as their parts land.

  // 13. Art-Net node start (a failure is kept in node_error), 14. crash reporting: later.
  start_node(*program.state);

  // 16. GDTF Share (its start-up clean-up is queued once the task pool runs, below).
  program.gdtf_share = std::make_unique<GdtfShareConfig>(GdtfShareConfig{
      paths.gdtf_share_dir, context.services.gdtf_share_url, context.identifier + ".gdtf-share", context.services.ca_file});

  // 17. The menu-bar item comes with the menu issue; on Linux a missing tray host is
  // never fatal.

  program.port = std::make_unique<HostShellPort>(host);
  program.tasks = std::make_unique<TaskPool>("lumvik tasks", std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
  start_gdtf_share_startup(*program.tasks, *program.gdtf_share);
  program.handle_storage = std::make_unique<AppHandle>(
      AppHandle{*program.port, *program.state, *program.update, *program.gdtf_share, program.tasks.get()});

  // Whether music can be recorded: asked once, off the main thread, never starting a
  // server; recordings have no music until a server answered.
  program.tasks->post([&state = *program.state] { state.music_supported.store(music_server_answers()); });

  program.task_runner = std::make_unique<TaskPoolRunner>(*program.tasks);
  CommandRegistry registry;
  register_all_commands(registry);
  program.dispatcher = std::make_unique<Dispatcher>(program.handle_storage.get(), *program.port,
                                                    *program.task_runner, std::move(registry));

  AppState& state = *program.state;
  program.window_rules.keep_in_menu_bar = [&state] { return state.preferences.lock()->keep_in_menu_bar; };
  // No menu-bar item yet: closing the main window quits instead of hiding it for good.
  program.window_rules.menu_bar_item_present = [] { return false; };

  // 18-19. The threads "lumvik pump" and "lumvik heartbeat" (fatal when they cannot start).
  start_pump_thread(*program.handle_storage);
  start_heartbeat_thread(*program.handle_storage);

  program.handle.store(program.handle_storage.get());
  return {};
}

void handle_exit(Program& program) {
  AppHandle* app = program.handle.load();
  if (!app) return;
  // A recording running at quit is finished with its length up to now, its music capture
  // stopped (the usage session joins here when it lands).
  finish_recording_at_exit(app->state);
  // Conversions still running stop now, before the teardown: their WAV stays the music.
  app->state.music_conversions.stop_all();
  // An update downloaded and waiting is installed once, unless one is already installing.
  if (!app->update.installing.exchange(true)) {
    auto slots = app->update.slots.lock();
    slots->downloaded.reset();  // the installer comes with the update issue
  }
}

}  // namespace lumvik
