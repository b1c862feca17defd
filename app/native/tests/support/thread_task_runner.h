#pragma once
// A task runner for tests: one thread per task, and a wait until every task has ended.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

#include "app/native/commands/task_runner.h"

namespace lumvik::testing {

class ThreadTaskRunner final : public TaskRunner {
 public:
  ~ThreadTaskRunner() override { wait_idle(); }

  void spawn(std::function<void()> job) override {
    {
      std::lock_guard lock(mutex_);
      ++running_;
    }
    std::thread([this, job = std::move(job)] {
      job();
      std::lock_guard lock(mutex_);
      if (--running_ == 0) idle_.notify_all();
    }).detach();
  }

  void wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

}  // namespace lumvik::testing
