#pragma once
// Every page request arrives here: the name is matched exactly against the command table,
// the arguments are decoded by the table row, and the body runs on the request thread or as
// a task. Every request gets exactly one answer. The program builds one:
//
//   CommandRegistry registry;
//   register_all_commands(registry);
//   Dispatcher dispatcher(app_handle, std::move(registry));
//   ... on the request thread: dispatcher.dispatch(std::move(request));

#include <memory>

#include "app/native/commands/command_registry.h"
#include "app/native/commands/task_runner.h"
#include "app/native/shell/shell_port.h"

namespace lumvik {

class Dispatcher {
 public:
  Dispatcher(AppHandle* app, ShellPort& shell, TaskRunner& tasks, CommandRegistry registry);
  // The program's dispatcher: task commands go to the handle's task pool.
  Dispatcher(AppHandle& app, CommandRegistry registry);

  // Called on the shell's ordered request thread. Returns false when the name is no command
  // with a body (the request is then already rejected with "Command {} not found").
  bool dispatch(CommandRequest request);

 private:
  std::unique_ptr<TaskRunner> owned_tasks_;
  AppHandle* app_;
  ShellPort& shell_;
  TaskRunner& tasks_;
  CommandRegistry registry_;
};

}  // namespace lumvik
