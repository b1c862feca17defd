#pragma once
// Every page request arrives here: the name is matched exactly against the command table,
// the arguments are decoded by the table row, and the body runs on the request thread or as
// a task. Every request gets exactly one answer. The program builds one:
//
//   CommandRegistry registry;
//   register_all_commands(registry);
//   Dispatcher dispatcher(&app_handle, shell, task_runner, std::move(registry));
//   ... on the request thread: dispatcher.dispatch(std::move(request));

#include "app/native/commands/command_registry.h"
#include "app/native/commands/task_runner.h"
#include "app/native/shell/shell_port.h"

namespace lumvik {

class Dispatcher {
 public:
  // `app` may be null in tests of bodies that take no managed state.
  Dispatcher(AppHandle* app, ShellPort& shell, TaskRunner& tasks, CommandRegistry registry);

  // Called on the shell's ordered request thread. Returns false when the name is no command
  // with a body (the request is then already rejected with "Command {} not found").
  bool dispatch(CommandRequest request);

 private:
  AppHandle* app_;
  ShellPort& shell_;
  TaskRunner& tasks_;
  CommandRegistry registry_;
};

}  // namespace lumvik
