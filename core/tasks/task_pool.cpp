/*
 * Runs posted jobs on worker threads that share one queue under one mutex. post() appends a job
 * and wakes a worker; work() takes the front job and runs it with the mutex released, so a job may
 * itself post more. Once the destructor sets the stop flag, post() refuses new jobs and workers
 * leave when the queue is empty.
 */
#include "core/tasks/task_pool.h"

#include <pthread.h>

#include "core/base/panic.h"

namespace lumvik {

void name_this_thread(const std::string& name) {
  ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
}

TaskPool::TaskPool(std::string name, std::size_t threads) {
  if (threads == 0) threads = 1;
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) {
    std::string thread_name = threads == 1 ? name : name + " " + std::to_string(i + 1);
    workers_.emplace_back([this, thread_name] {
      name_this_thread(thread_name);
      work();
    });
  }
}

TaskPool::~TaskPool() {
  {
    // Set under the mutex, so a worker between its check and its wait cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

bool TaskPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void TaskPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job that throws is a panic: reported, and the worker goes on with the next.
    (void)run_catching_panic(job);
  }
}

SerialWorker::SerialWorker(std::string name) : pool_(std::move(name), 1) {}
SerialWorker::~SerialWorker() = default;
bool SerialWorker::post(std::function<void()> job) { return pool_.post(std::move(job)); }

}  // namespace lumvik
