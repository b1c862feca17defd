/*
 * Sets up a whole program state that a test can send commands to by name. Each instance gets its
 * own folder, named from the process id and a counter, and the dispatcher works on the fake shell
 * and the thread runner. Members are built from one another, so their declaration order matters:
 * root_ gives the paths of state, which give those of update and gdtf_share, and handle refers to
 * them all.
 */
#pragma once
// The program's managed states over a fresh temporary data folder, with the dispatcher
// and every registered command body, for tests that go through whole commands.

#include <filesystem>
#include <memory>
#include <string>

#include "app/native/commands/dispatcher.h"
#include "app/native/handlers/register_commands.h"
#include "app/native/state/app_handle.h"
#include "support/fake_shell.h"
#include "support/state_folder.h"
#include "support/thread_task_runner.h"

namespace lumvik::testing {

class TestApp {
 public:
  TestApp()
      : root_(std::filesystem::temp_directory_path() /
              ("lumvik-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))),
        state(paths_below(root_)),
        update(state.paths.skipped_update, false),
        gdtf_share{state.paths.gdtf_share_dir, "", "app.lumvik.gdtf-share", ""},
        handle{shell, state, update, gdtf_share} {
    // An earlier process with the same id may have left a folder of this name.
    std::filesystem::remove_all(root_);
    CommandRegistry registry;
    register_all_commands(registry);
    dispatcher = std::make_unique<Dispatcher>(&handle, shell, tasks, std::move(registry));
  }
  ~TestApp() {
    // Tasks may still use the state and its files, so they have to end before the folder goes.
    dispatcher.reset();
    tasks.wait_idle();
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  Answer call(std::string command, nlohmann::json args = nlohmann::json::object(), std::string window = "main") {
    return testing::call(*dispatcher, std::move(command), std::move(args), std::move(window));
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;

 public:
  FakeShell shell;
  ThreadTaskRunner tasks;
  AppState state;
  UpdateState update;
  GdtfShareConfig gdtf_share;
  AppHandle handle;
  std::unique_ptr<Dispatcher> dispatcher;
};

}  // namespace lumvik::testing
