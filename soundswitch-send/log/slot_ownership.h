#pragma once
// What the send log says of a venue file as it is now: a slot's hash, whether a slot still
// holds the look this system last wrote there, and which logged Position can be reused.

#include <optional>
#include <string>
#include <vector>

#include "soundswitch-send/log/send_log.h"
#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch-send/sections/position_list.h"
#include "soundswitch-send/sections/slot_table.h"

namespace lumvik {

// SHA-256 of slot n's record followed by its movement-and-fade block; empty text when the
// table has no such slot.
std::string slot_sha256(VenueBytes file, const SlotTable& table, std::uint32_t slot);

// The newest not-undone look record for (venue, slot), or nothing.
const LookEntry* last_look_record(const SendLog& entries, const Guid& venue, std::uint32_t slot);

bool slot_holds_own_look(VenueBytes file, const SlotTable& table, const SendLog& entries, const Guid& venue,
                         std::uint32_t slot);

// The wanted Position, as it would be encoded for `venue`.
struct WantedPosition {
  Guid venue;
  const AimToSend& aim;
};

// The first logged Position still in the list unchanged and encoding exactly as wanted.
std::optional<SentPosition> find_intact_position(const std::vector<SentPosition>& logged, const PositionList& list,
                                                 VenueBytes file, const WantedPosition& wanted);

}  // namespace lumvik
