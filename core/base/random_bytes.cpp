/*
 * Fills the caller's span from the system's random source and stops at the first failed call.
 */
#include "core/base/random_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lumvik {

Result<void> system_random(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    // getentropy refuses larger requests; 600 bytes go as 256, 256 and 88.
    const std::size_t piece = std::min<std::size_t>(out.size(), 256);
    if (::getentropy(out.data(), piece) != 0) return fail_system(errno);
    out = out.subspan(piece);
  }
  return {};
}

}  // namespace lumvik
