#pragma once
// The conversions the program has started, one thread each. They are kept rather than
// detached, so that at exit each is stopped and joined before the program tears down
// (one still inside FFmpeg then could crash the teardown): its part is removed and the
// WAV stays the recording's music.

#include <atomic>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace lumvik {

class MusicConversions {
 public:
  MusicConversions() = default;
  ~MusicConversions() { stop_all(); }
  MusicConversions(const MusicConversions&) = delete;
  MusicConversions& operator=(const MusicConversions&) = delete;

  // Starts converting the music of `recording`; its outcome is not kept. A thread that
  // cannot be started is fatal.
  void start(const std::filesystem::path& recording);
  // Stops every conversion still running and waits for each.
  void stop_all();
  // Conversions still running.
  std::size_t running();

 private:
  struct Job {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  void join_finished();  // with mutex_ held

  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::list<Job> jobs_;
};

}  // namespace lumvik
