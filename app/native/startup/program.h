#pragma once
// The managed states of one run, registered by the setup hook and never replaced; they
// live until the process ends.

#include <atomic>
#include <filesystem>
#include <optional>
#include <memory>

#include "app/native/commands/dispatcher.h"
#include "app/native/config/app_config.h"
#include "app/native/menu/native_menu.h"
#include "app/native/menubar/menu_bar_item.h"
#include "app/native/state/app_handle.h"
#include "app/native/windows/host_shell_port.h"
#include "app/native/windows/window_rules.h"

namespace lumvik {

struct Program {
  explicit Program(const AppContext& app_context) : context(app_context) {}

  const AppContext& context;
  ShellHost* host = nullptr;
  std::unique_ptr<HostShellPort> port;
  std::unique_ptr<TaskPool> tasks;
  std::unique_ptr<UpdateState> update;
  std::unique_ptr<AppState> state;
  std::unique_ptr<GdtfShareConfig> gdtf_share;
  std::unique_ptr<AppHandle> handle_storage;
  std::unique_ptr<TaskRunner> task_runner;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<NativeMenu> menu;
  std::unique_ptr<MenuBarState> menu_bar;
  std::unique_ptr<MenuBarContext> menu_bar_context;
  // Whether a status-notifier host shows the menu-bar item now.
  std::atomic<bool> menu_bar_shown{false};
  WindowRules window_rules;
  // The program a restart into a new version starts once the event loop has ended.
  std::optional<std::filesystem::path> restart_into;
  // Set last by the setup hook; requests only arrive after it (they come through the
  // main loop, which the setup hook holds).
  std::atomic<AppHandle*> handle{nullptr};
};

// The setup hook: creates the main window and every managed state.
Result<void> setup_app(Program& program, ShellHost& host);

// The exit of the event loop: finishes what must not be lost.
void handle_exit(Program& program);

// After the event loop: starts the new version in this process when a restart asked for it.
void restart_if_asked(const Program& program);

}  // namespace lumvik
