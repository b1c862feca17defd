#pragma once
// Where the dispatcher starts task commands. The program hands in its task pool; this
// thread-per-task runner serves tests and stands in until the pool is wired.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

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

class ThreadTaskRunner final : public TaskRunner {
 public:
  ~ThreadTaskRunner() override;  // waits for the jobs still running
  void spawn(std::function<void()> job) override;
  void wait_idle();

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

}  // namespace lumvik
