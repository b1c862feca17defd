#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "app/native/handlers/gdtf_share_handlers.h"
#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/shows_setup.h"
#include "app/native/session/node_session.h"
#include "app/native/session/recording_session.h"
#include "app/native/session/reports_session.h"
#include "app/native/session/update_session.h"
#include "app/native/startup/app_paths.h"
#include "app/native/startup/first_start.h"
#include "app/native/startup/menu_bar_setup.h"
#include "app/native/startup/program.h"
#include "app/native/startup/stale_sweep.h"
#include "app/native/windows/mini_window.h"
#include "audio/pulse/music_support.h"

namespace lumvik {
namespace {

// Updates are on when the build names the service and its key and the program runs from
// an install tree it may write; the tree's replaced version goes once this one runs.
std::unique_ptr<UpdateState> make_update_state(const AppContext& context, const std::filesystem::path& skipped) {
  std::optional<Updater> updater;
  const auto tree = own_install_tree();
  if (tree) remove_previous_version(*tree);
  if (context.updater && tree) {
    auto settings = make_updater_settings(context.updater->endpoints, context.updater->public_key,
                                          context.product.version, program_https_settings(context.services.ca_file));
    if (settings) {
      updater = Updater{std::move(*settings), *tree};
    } else {
      std::fprintf(stderr, "lumvik: updates are off: %s\n", settings.error().message.c_str());
    }
  }
  auto state = std::make_unique<UpdateState>(skipped, std::move(updater));
  state->whats_new_url = context.services.whats_new_url;
  return state;
}

}  // namespace

Result<void> setup_app(Program& program, ShellHost& host) {
  const auto started = std::filesystem::file_time_type::clock::now();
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

  // 2. The application menu (NativeMenu); its failure stops the start.
  if (auto installed = install_app_menu(program, host); !installed) {
    return std::unexpected(installed.error().wrapped("application menu"));
  }

  // 3-5. Folders; UpdateState.
  LUMVIK_TRY(paths, resolve_app_paths(context.identifier, context.product_name));
  // What a write killed halfway left: older than this start, so no write of this run owns it.
  remove_program_stale_temporaries(paths.data_dir, started);
  program.update = make_update_state(context, paths.skipped_update);
  program.update->restart = [&program](const std::filesystem::path& next) {
    program.restart_into = next;
    program.host->post_to_main([&program] { program.host->quit(0); });
  };

  // 12, 15. AppState.
  program.state = std::make_unique<AppState>(
      paths, AssistantConfig{context.services.assistant_url, assistant_https_settings(context.services.ca_file)});

  // 7, 9-11. The crash hook, the pending crash report, the privacy choices and the
  // analytics service.
  const OutsideServices& services = context.services;
  start_reports(*program.state, ReportsStart{context.product.version, services.analytics_host, services.analytics_key,
                                             services.crash_report_dsn, services.ca_file});

  // 6, 10. The shows store (its failure stops the start-up) and the user fixture folder.
  if (auto opened = open_app_stores(*program.state); !opened) return std::unexpected(opened.error().wrapped("shows store"));

  // 8. Preferences (a missing or damaged file gives the defaults); the first start opens
  // the get-started guide.
  *program.state->preferences.lock() = read_preferences(paths.preferences);
  open_guide_on_first_start(*program.state);

  // 13. Art-Net node start (a failure is kept in node_error), 14. crash reporting.
  start_node(*program.state);
  init_crash_reporter(*program.state);

  // 16. GDTF Share (its start-up clean-up is queued once the task pool runs, below).
  program.gdtf_share = std::make_unique<GdtfShareConfig>(GdtfShareConfig{
      paths.gdtf_share_dir, context.services.gdtf_share_url, context.identifier + ".gdtf-share", context.services.ca_file});

  // 17. The menu-bar item; on Linux a missing tray or tray host is never fatal.
  install_menu_bar_item(program, host);

  program.port = std::make_unique<HostShellPort>(host);
  program.tasks = std::make_unique<TaskPool>("lumvik tasks", std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
  start_gdtf_share_startup(*program.tasks, *program.gdtf_share);
  program.handle_storage = std::make_unique<AppHandle>(AppHandle{
      *program.port, *program.state, *program.update, *program.gdtf_share, program.tasks.get(), program.menu.get()});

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
  // stopped; the usage session ends (its last events get at most 2 s) and the crash-report
  // client sends what it holds (at most 2 s).
  finish_recording_at_exit(app->state);
  analytics_exit(app->state);
  close_crash_reporter(app->state);
  // Conversions still running stop now, before the teardown: their WAV stays the music.
  app->state.music_conversions.stop_all();
  // An update downloaded and waiting is installed once, unless one is already installing.
  install_at_exit(app->update);
}

void restart_if_asked(const Program& program) {
  if (!program.restart_into) return;
  const std::string next = program.restart_into->string();
  char* const arguments[] = {const_cast<char*>(next.c_str()), nullptr};
  ::execv(next.c_str(), arguments);
  std::fprintf(stderr, "lumvik: could not start the new version: %s\n", std::strerror(errno));
}

}  // namespace lumvik
