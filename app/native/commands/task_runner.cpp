#include "app/native/commands/task_runner.h"

#include <thread>

#include "core/tasks/task_pool.h"

namespace lumvik {

void TaskPoolRunner::spawn(std::function<void()> job) { (void)pool_.post(std::move(job)); }

ThreadTaskRunner::~ThreadTaskRunner() { wait_idle(); }

void ThreadTaskRunner::spawn(std::function<void()> job) {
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

void ThreadTaskRunner::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace lumvik
