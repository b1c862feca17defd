#pragma once
// Host time: the monotonic clock in nanoseconds, the clock of a recording's instants
// (steady_clock is CLOCK_MONOTONIC on Linux). Music capture, alignment and playback all
// stamp with it.

#include <chrono>
#include <cstdint>

namespace lumvik {

std::uint64_t host_time_now_ns();

// The host time of a monotonic instant (0 for an instant before the clock's epoch).
std::uint64_t host_time_of(std::chrono::steady_clock::time_point instant);

}  // namespace lumvik
