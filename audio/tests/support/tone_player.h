#pragma once
// Plays a test signal into a sink of the test's PulseAudio on a thread of its own: a
// 1 kHz tone for `tone_ms`, then zeros for `silence_ms` (the sink keeps running), then the
// stream ends. Stops early when destroyed.

#include <atomic>
#include <string>
#include <thread>

namespace lumvik::testing {

class TonePlayer {
 public:
  TonePlayer(int tone_ms, int silence_ms, std::string sink = {}, int rate = 48000);
  ~TonePlayer();
  void wait();  // until the stream has ended
  bool failed() const { return failed_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace lumvik::testing
