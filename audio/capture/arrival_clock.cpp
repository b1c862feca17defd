#include "audio/capture/arrival_clock.h"

#include <algorithm>
#include <cmath>

namespace lumvik {
namespace {

constexpr std::uint64_t kBlockNs = 2'000'000'000ULL;  // the window is two such blocks
// Arrivals this much later than the stream's clock mean it stalled (a suspended source):
// start the mapping again rather than stamp what follows too early.
constexpr std::int64_t kStallNs = 200'000'000LL;

}  // namespace

std::int64_t ArrivalClock::frames_ns(std::uint64_t frames) const {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * 1e9 / rate_));
}

std::uint64_t ArrivalClock::stamp(std::uint64_t now_ns, std::uint64_t frames) {
  const std::uint64_t first = frames_;
  frames_ += frames;
  // Host time of the stream's frame 0, if the frame on time was delivered just now.
  const std::int64_t offset = static_cast<std::int64_t>(now_ns) - frames_ns(on_time_ == OnTime::last_frame ? frames_ : first);
  if (!current_min_ || now_ns >= block_start_ns_ + kBlockNs) {
    previous_min_ = current_min_;
    current_min_ = offset;
    block_start_ns_ = now_ns;
  }
  current_min_ = std::min(*current_min_, offset);
  std::int64_t earliest = previous_min_ ? std::min(*current_min_, *previous_min_) : *current_min_;
  if (offset - earliest > kStallNs) {
    current_min_ = earliest = offset;
    previous_min_.reset();
  }
  return static_cast<std::uint64_t>(earliest + frames_ns(first));
}

}  // namespace lumvik
