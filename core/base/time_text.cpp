/*
 * Splits a wall time into whole seconds and nanoseconds, then writes it as an RFC 3339 text in
 * UTC, with a fraction only when there is one.
 */
#include "core/base/time_text.h"

#include <cstdio>

namespace lumvik {

UnixTime unix_time(WallTime time) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  long long seconds = since / 1'000'000'000;
  long long nanos = since % 1'000'000'000;
  // Division rounds toward zero, so times before 1970 need a borrow: -1.5 s gives -1 and
  // -500,000,000, which becomes -2 and 500,000,000.
  if (nanos < 0) {
    nanos += 1'000'000'000;
    seconds -= 1;
  }
  return {seconds, static_cast<long>(nanos)};
}

std::string rfc3339_utc(WallTime time) {
  const UnixTime unix = unix_time(time);
  // floor, unlike a plain cast, puts second -2 on the day before the epoch; the remainder is
  // 86398, or 23:59:58.
  const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{unix.seconds}})};
  const std::chrono::year_month_day date{day};
  const long long second_of_day = unix.seconds - std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), second_of_day / 3600,
                second_of_day / 60 % 60, second_of_day % 60);
  std::string out = text;
  if (unix.nanoseconds != 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%09ld", unix.nanoseconds);
    // Drops trailing zeros, so ".500000000" becomes ".5". The nanoseconds are not zero here, so a
    // digit stops the loop before the point.
    std::string digits = fraction;
    while (digits.back() == '0') digits.pop_back();
    out += digits;
  }
  return out + "Z";
}

}  // namespace lumvik
