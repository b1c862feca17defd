#pragma once
// The bytes a look send writes into the venue file: a Static Look slot record, its
// movement-and-fade block and a Position record, built from the requests.

#include <cstdint>
#include <optional>
#include <vector>

#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch-send/sections/position_list.h"
#include "soundswitch/looks/parsed_venue.h"

namespace lumvik {

using Bytes = std::vector<std::uint8_t>;

// The name and the five lists of the slot record a look becomes; `position` is the id the
// look's aim takes.
LookSlotRecord slot_content(const LookToSend& look, const std::optional<Guid>& position);

// Nothing when the name cannot be a SoundSwitch string.
std::optional<Bytes> encode_slot_record(const LookSlotRecord& content);
Bytes encode_movement_block(const LookToSend& look);
std::optional<Bytes> encode_position_record(std::uint32_t number, const Guid& venue, const AimToSend& aim,
                                            const Guid& id);

// A head's pan or tilt as a Position word: 8-bit or 16-bit, repeated over the 32 bits.
std::uint32_t position_word(double fraction, bool fine);
std::vector<PositionHeadEntry> position_heads(const AimToSend& aim);  // sorted by node
std::uint32_t colour_word(const Colour& colour);

bool same_slot_content(const LookSlotRecord& a, const LookSlotRecord& b);

}  // namespace lumvik
