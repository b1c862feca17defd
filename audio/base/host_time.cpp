#include "audio/base/host_time.h"

#include <time.h>

namespace lumvik {

std::uint64_t host_time_now_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t host_time_of(std::chrono::steady_clock::time_point instant) {
  // steady_clock reads CLOCK_MONOTONIC, so the instant's count already is host time.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
  return ns < 0 ? 0 : static_cast<std::uint64_t>(ns);
}

}  // namespace lumvik
