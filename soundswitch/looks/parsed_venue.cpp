/*
 * Decides whether a Static Look slot is empty by cross-checking two lists of the venue: the
 * records, searched by slot number, and the table, indexed by position.
 */
#include "soundswitch/looks/parsed_venue.h"

#include <algorithm>

namespace lumvik {

bool is_look_slot_empty(const ParsedVenue& venue, std::uint32_t slot) {
  const auto record = std::find_if(venue.look_slots.begin(), venue.look_slots.end(),
                                   [&](const LookSlotRecord& r) { return r.slot == slot; });
  if (record == venue.look_slots.end()) return false;
  // Slot 1 reads entry 0. The range check must come first, because slot 0 would wrap the unsigned
  // index to 4294967295.
  if (slot < 1 || slot > venue.slot_table.size()) return false;
  const LookSlotTableEntry& entry = venue.slot_table[slot - 1];
  if (entry.empty_flag == 0 || entry.movements != 0) return false;
  return record->name == std::to_string(slot) && record->intensities.empty() && record->strobes.empty() &&
         record->colours.empty() && record->aims.empty() && record->attributes.empty();
}

}  // namespace lumvik
