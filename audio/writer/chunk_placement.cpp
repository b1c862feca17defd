/*
 * Compares where a chunk should start with how much is already written, and answers with silence
 * to add or frames to cut.
 */
#include "audio/writer/chunk_placement.h"

#include <algorithm>
#include <cmath>

namespace lumvik {

ChunkPlacement place_chunk(std::int64_t p, std::uint64_t n, std::uint64_t written, std::uint64_t tolerance) {
  const std::uint64_t lead = p < 0 ? std::min(static_cast<std::uint64_t>(-p), n) : 0;
  if (lead == n) return {0, n};
  const std::int64_t gap = std::max<std::int64_t>(p, 0) - static_cast<std::int64_t>(written);
  const auto tol = static_cast<std::int64_t>(tolerance);
  if (gap > tol) return {static_cast<std::uint64_t>(gap), lead};
  // With 1200 frames written, a 480-frame chunk meant for frame 1000 has gap -200; past a
  // tolerance of 96, its first 200 frames go.
  if (gap < -tol) return {0, std::min(lead + static_cast<std::uint64_t>(-gap), n)};
  return {0, lead};
}

std::int64_t frames_for_ns(double rate, std::int64_t ns) {
  return static_cast<std::int64_t>(std::round(rate * static_cast<double>(ns) / 1e9));
}

std::uint64_t jitter_tolerance(std::uint32_t out_rate) {
  return static_cast<std::uint64_t>(std::round(2.0 * out_rate / 1000.0));
}

}  // namespace lumvik
