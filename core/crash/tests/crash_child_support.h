#pragma once
// Runs the crash child program (core/crash/testing/crash_child.cpp) and reports how it ended.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace lumvik::testing {

struct ChildEnd {
  bool exited = false;
  int code = -1;    // when exited
  int signal = 0;   // when killed by a signal
};

inline ChildEnd run_crash_child(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), LUMVIK_CRASH_CHILD);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its panic lines
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
  return {false, -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace lumvik::testing
