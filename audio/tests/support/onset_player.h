#pragma once
// Plays silence into the default sink of the test's PulseAudio and, on request, a short
// tone, telling when its first frame is heard: from the stream's own latency, apart from
// the program's capture and playback clocks.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace lumvik::testing {

class OnsetPlayer {
 public:
  explicit OnsetPlayer(int tone_ms = 300);
  ~OnsetPlayer();
  // Starts a tone with the next block; the host time at which its first frame is heard.
  std::optional<std::uint64_t> onset();
  bool failed() const { return failed_; }

 private:
  void run();

  int tone_ms_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool wanted_ = false;
  std::optional<std::uint64_t> heard_;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace lumvik::testing
