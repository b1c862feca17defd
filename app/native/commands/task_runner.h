#pragma once
// Where the dispatcher starts task commands: the program's task pool behind a small
// interface, so that tests can hand in a runner of their own.

#include <functional>

namespace lumvik {

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  // Runs the job on another thread; never awaited, never cancelled.
  virtual void spawn(std::function<void()> job) = 0;
};

class TaskPool;

// The program's task pool behind the runner interface.
class TaskPoolRunner final : public TaskRunner {
 public:
  explicit TaskPoolRunner(TaskPool& pool) : pool_(pool) {}
  void spawn(std::function<void()> job) override;  // dropped once the pool shuts down

 private:
  TaskPool& pool_;
};

}  // namespace lumvik
