#pragma once
// Stamps a stream's buffers from the times they arrive. A buffer can arrive late (the
// scheduler, the server's own bursts) but never early, so the earliest arrival seen in the
// last few seconds, set against the frames received, maps the stream's frames onto host
// time without the arrivals' jitter; the window follows a device clock that drifts.
// An input delivers a buffer once its last frame is captured; a sink's monitor delivers a
// block as the sink starts playing it, so there the first frame is the one on time.

#include <cstdint>
#include <optional>

namespace lumvik {

class ArrivalClock {
 public:
  enum class OnTime { last_frame, first_frame };
  explicit ArrivalClock(double rate, OnTime on_time = OnTime::last_frame) : rate_(rate), on_time_(on_time) {}

  // A buffer of `frames` frames arrived at host time `now_ns`: the host time at which its
  // first frame was delivered.
  std::uint64_t stamp(std::uint64_t now_ns, std::uint64_t frames);

 private:
  std::int64_t frames_ns(std::uint64_t frames) const;

  double rate_;
  OnTime on_time_;
  std::uint64_t frames_ = 0;  // received before this buffer
  std::optional<std::int64_t> current_min_;   // the earliest offset of this window block
  std::optional<std::int64_t> previous_min_;  // and of the block before
  std::uint64_t block_start_ns_ = 0;
};

}  // namespace lumvik
