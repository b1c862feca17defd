#pragma once
// The operating system's random source (getentropy). Whatever needs random bytes takes a
// RandomSource, so tests can hand in their own.

#include <cstdint>
#include <functional>
#include <span>

#include "core/base/error.h"

namespace lumvik {

// Fills the bytes, or fails with the source's error text.
using RandomSource = std::function<Result<void>(std::span<std::uint8_t>)>;

// getentropy, in pieces of at most 256 bytes.
Result<void> system_random(std::span<std::uint8_t> out);

}  // namespace lumvik
