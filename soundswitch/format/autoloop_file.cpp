/*
 * Compares the two block types that hold doubles by bit pattern, so 0.0 and -0.0 differ while a
 * NaN equals one with the same bits. The defaulted comparisons of the tracks reach these operators
 * through their vectors of blocks.
 */
#include "soundswitch/format/autoloop_file.h"

#include <bit>

namespace lumvik {
namespace {

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

bool operator==(const StrobeBlock& a, const StrobeBlock& b) {
  return a.start == b.start && a.end == b.end && same_bits(a.from, b.from) && same_bits(a.to, b.to);
}

bool operator==(const MovementBlock& a, const MovementBlock& b) {
  return a.start == b.start && a.end == b.end && same_bits(a.size_from, b.size_from) &&
         same_bits(a.size_to, b.size_to) && same_bits(a.speed_from, b.speed_from) &&
         same_bits(a.speed_to, b.speed_to) && a.reverse == b.reverse && a.shape == b.shape;
}

}  // namespace lumvik
