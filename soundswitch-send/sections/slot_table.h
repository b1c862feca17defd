#pragma once
// A venue's Static Look slot table, found by scanning for the venue id: its slot records
// (1 to 128, or 33 to 128 without a first run) with their offsets, and the 128
// movement-and-fade blocks that close the second run.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "soundswitch-send/errors/venue_section_error.h"
#include "soundswitch-send/sections/venue_bytes.h"
#include "soundswitch/looks/parsed_venue.h"

namespace lumvik {

struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

struct SlotMovement {
  std::uint32_t cell = 0;
  std::uint32_t shape = 0;
  double speed = 0;
  double size = 0;
  friend bool operator==(const SlotMovement&, const SlotMovement&) = default;
};

struct LookMovementBlock {
  std::uint8_t empty_flag = 1;
  std::vector<SlotMovement> movements;
  double fade_in = 0;
  double fade_out = 0;
  ByteRange bytes;
};

struct SlotTable {
  ParsedVenue venue;                   // records and flags, as the emptiness test reads them
  std::vector<ByteRange> record_bytes;  // one per record of venue.look_slots
  std::vector<LookMovementBlock> blocks;    // slots 1..128 in order

  // The index of slot n's record, or nothing when the table has none.
  std::optional<std::size_t> record_index(std::uint32_t slot) const;
  bool is_empty(std::uint32_t slot) const { return is_look_slot_empty(venue, slot); }
};

struct SlotRecordRead {
  LookSlotRecord record;  // slot number left 0
  std::size_t end = 0;
};

std::optional<SlotRecordRead> read_slot_record(VenueBytes file, std::size_t offset);
std::optional<LookMovementBlock> read_movement_block(VenueBytes file, std::size_t offset);

std::expected<SlotTable, VenueSectionError> read_slot_table(VenueBytes file, const Guid& venue);

}  // namespace lumvik
