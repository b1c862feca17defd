#pragma once
// A small pool of worker threads for the program's asynchronous commands and blocking
// work (files, processes, network). Jobs run in any order on any worker; an exception
// escaping a job is reported as a panic (core/base/panic.h) and the worker goes on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumvik {

class TaskPool {
 public:
  // Starts `threads` workers named "<name> <n>" (cut to Linux's 15 characters).
  TaskPool(std::string name, std::size_t threads);
  // Runs the jobs already queued, then joins the workers.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Queues a job; false once the pool is shutting down (the job is dropped).
  bool post(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// One thread that runs jobs one at a time, in the order they were posted: the thread
// that delivers the pages' requests.
class SerialWorker {
 public:
  explicit SerialWorker(std::string name);
  ~SerialWorker();  // runs what is queued, then joins
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  bool post(std::function<void()> job);

 private:
  TaskPool pool_;
};

// Names the calling thread; a name longer than Linux allows is cut, never refused.
void name_this_thread(const std::string& name);

}  // namespace lumvik
