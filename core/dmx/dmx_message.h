#pragma once
// The DMX channel message: records of a u16 LE port address, a u16 LE length (<= 512)
// and that many channel values, one per changed universe, nothing around them.

#include <cstdint>
#include <span>
#include <vector>

#include "core/dmx/dmx_store.h"

namespace lumvik {

std::vector<std::uint8_t> encode_dmx_message(std::span<const DirtyUniverse> universes);

// Reads records until the end; a record longer than 512 or running past the end ends
// the message (the records before it are kept).
std::vector<DirtyUniverse> decode_dmx_message(std::span<const std::uint8_t> message);

// One message standing for `older` then `newer`: every universe of either, with the values of
// the later record where both have one (in `older`'s order, then `newer`'s new universes).
std::vector<std::uint8_t> merge_dmx_messages(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer);

}  // namespace lumvik
