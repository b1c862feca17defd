/*
 * Compares what the send log recorded with the bytes a venue file holds now. A slot still holds
 * its logged look when a fresh hash of its record and block equals the one in the newest record
 * not undone. The slot table and position list must describe the very bytes passed beside them,
 * since their offsets index straight into the file.
 */
#include "soundswitch-send/log/slot_ownership.h"

#include <algorithm>

#include "core/base/sha256.h"
#include "soundswitch-send/edit/record_encoders.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {

std::string slot_sha256(VenueBytes file, const SlotTable& table, std::uint32_t slot) {
  const auto index = table.record_index(slot);
  // Slots count from 1 and blocks from 0, so slot 0 is refused before slot - 1 could wrap round.
  if (!index || slot == 0 || slot > table.blocks.size()) return {};
  const ByteRange record = table.record_bytes[*index];
  const ByteRange block = table.blocks[slot - 1].bytes;
  Sha256Stream hash;
  hash.bytes(file.subspan(record.start, record.end - record.start));
  hash.bytes(file.subspan(block.start, block.end - block.start));
  return hash.hex();
}

const LookEntry* last_look_record(const SendLog& entries, const Guid& venue, std::uint32_t slot) {
  const std::string venue_text = fmt_guid(venue);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // An undone send no longer speaks for the slot, so the search goes on to the send before it.
    if (entry->undone_at_ms) continue;
    for (const LookEntry& look : entry->looks) {
      // Points into the caller's log, so it lasts only as long as those entries stay unchanged.
      if (look.venue == venue_text && look.slot == slot) return &look;
    }
  }
  return nullptr;
}

bool slot_holds_own_look(VenueBytes file, const SlotTable& table, const SendLog& entries, const Guid& venue,
                         std::uint32_t slot) {
  if (table.is_empty(slot) || entries.empty()) return false;
  const LookEntry* record = last_look_record(entries, venue, slot);
  return record && slot_sha256(file, table, slot) == record->slot_sha256;
}

std::optional<SentPosition> find_intact_position(const std::vector<SentPosition>& logged, const PositionList& list,
                                                 VenueBytes file, const WantedPosition& wanted) {
  for (const SentPosition& p : logged) {
    const auto id = parse_guid_text(p.id);
    if (!id) continue;
    const PositionRecord* record = list.find(*id);
    if (!record) continue;
    const auto bytes = file.subspan(record->start, record->end - record->start);
    if (sha256_hex(bytes) != p.sha256) continue;
    // Encoded under the record's present number and id, so the wanted venue and aim decide the
    // match.
    const auto encoded = encode_position_record(record->number, wanted.venue, wanted.aim, *id);
    if (encoded && std::equal(encoded->begin(), encoded->end(), bytes.begin(), bytes.end())) return p;
  }
  return std::nullopt;
}

}  // namespace lumvik
