#pragma once
// The music clock shared by the output callback (the one writer) and any reader, without
// locks: a sequence counter that is odd while the callback writes; readers retry until
// they see the same even value before and after reading.

#include <atomic>
#include <cstdint>

namespace lumvik {

struct MusicClockValues {
  double start_ms = 0;              // where play_from started
  std::uint64_t frames_played = 0;  // frames output since then, at the anchor
  std::uint64_t anchor_ns = 0;      // host time at which that frame is heard; 0 = not yet
};

class MusicClock {
 public:
  void write(const MusicClockValues& values) {
    seq_.fetch_add(1, std::memory_order_acq_rel);
    start_ms_.store(values.start_ms, std::memory_order_relaxed);
    frames_played_.store(values.frames_played, std::memory_order_relaxed);
    anchor_ns_.store(values.anchor_ns, std::memory_order_relaxed);
    seq_.fetch_add(1, std::memory_order_release);
  }

  MusicClockValues read() const {
    for (;;) {
      const std::uint64_t before = seq_.load(std::memory_order_acquire);
      MusicClockValues values{start_ms_.load(std::memory_order_relaxed), frames_played_.load(std::memory_order_relaxed),
                              anchor_ns_.load(std::memory_order_relaxed)};
      std::atomic_thread_fence(std::memory_order_acquire);
      if (before % 2 == 0 && seq_.load(std::memory_order_relaxed) == before) return values;
    }
  }

 private:
  std::atomic<std::uint64_t> seq_{0};
  std::atomic<double> start_ms_{0};
  std::atomic<std::uint64_t> frames_played_{0};
  std::atomic<std::uint64_t> anchor_ns_{0};
};

// The position (ms) the clock gives at host time now_ns for output rate `rate`.
double music_clock_position(const MusicClockValues& clock, double rate, std::uint64_t now_ns);

}  // namespace lumvik
