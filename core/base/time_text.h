#pragma once
// Wall-clock times as text: RFC 3339 in UTC, the form usage events and reports carry.

#include <chrono>
#include <string>

namespace lumvik {

using WallTime = std::chrono::system_clock::time_point;
using WallClock = WallTime (*)();

inline WallTime wall_clock_now() { return std::chrono::system_clock::now(); }

// "2024-05-01T12:00:00Z", "2024-05-01T12:00:00.25Z": a fraction only when it is not zero,
// up to nine digits without trailing zeros. Times before 1970 are written too.
std::string rfc3339_utc(WallTime time);

// Whole seconds since the Unix epoch, and nanoseconds into that second (0..999999999).
struct UnixTime {
  long long seconds = 0;
  long nanoseconds = 0;
};
UnixTime unix_time(WallTime time);

}  // namespace lumvik
