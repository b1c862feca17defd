#pragma once
// The look edit: a list of looks (and Positions to add) turned into a new venue file in
// memory. Each look replaces one Static Look slot record and its movement-and-fade block;
// aimed looks get their Position created or reused; every other byte is copied, the two
// header offsets move by the growth, and the new file is read back and compared before it
// is handed out. Nothing is written to disk here.

#include <cstdint>
#include <optional>
#include <vector>

#include "soundswitch-send/edit/record_encoders.h"
#include "soundswitch-send/errors/send_error.h"
#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

enum class PositionMode { none, create, reuse };

struct LookPlan {
  LookToSend look;
  bool replace = false;  // the slot holds this system's look and may be overwritten
  PositionMode mode = PositionMode::none;
  Guid position_id;
};

struct PositionToAdd {
  AimToSend aim;
  Guid venue;
  PositionMode mode = PositionMode::create;
  Guid id;
};

struct PlacedPosition {
  Guid id;
  ByteRange bytes;  // its record in the new file
};

struct LookEditResult {
  Bytes bytes;
  std::vector<ByteRange> look_records;                      // per look, its new slot record
  std::vector<std::optional<PlacedPosition>> look_positions;  // per look, for an aimed look
  std::vector<PlacedPosition> added_positions;              // per Position to add
};

// One replacement of old bytes [start, end).
struct Edit {
  enum class What { slot_record, movement_block, position_tail };
  std::size_t start = 0;
  std::size_t end = 0;
  Bytes bytes;
  What what = What::slot_record;
  std::size_t look = 0;  // slot_record, movement_block: the look's index
};

SendResult<LookEditResult> apply_looks(VenueBytes file, const std::vector<LookPlan>& looks,
                                       const std::vector<PositionToAdd>& adds);

// What the edit meant, for the read-back check.
struct LookEditIntent {
  const std::vector<Edit>& edits;          // sorted by old start
  const std::vector<LookPlan>& looks;
  const std::vector<PositionToAdd>& adds;
  const LookEditResult& placed;            // the new ranges recorded while building
  std::size_t created = 0;                 // Positions created
};

SendResult<void> check_new_venue_file(VenueBytes old_file, VenueBytes new_file, const LookEditIntent& intent);

}  // namespace lumvik
