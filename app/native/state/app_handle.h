#pragma once
// The program's managed states, registered once by the setup hook and never replaced:
// what a command handler receives next to its arguments.

#include "app/native/shell/shell_port.h"
#include "app/native/state/app_state.h"
#include "app/native/state/gdtf_share_config.h"
#include "app/native/state/update_state.h"
#include "core/tasks/task_pool.h"


namespace lumvik {

class NativeMenu;

struct AppHandle {
  ShellPort& shell;
  AppState& state;
  UpdateState& update;
  GdtfShareConfig& gdtf_share;
  // Asynchronous commands and blocking work run here, never on the request thread
  // (null only in tests that run no asynchronous command).
  TaskPool* tasks = nullptr;
  // The application menu's entries (null when no menu was built, as in tests).
  NativeMenu* menu = nullptr;
};

}  // namespace lumvik
