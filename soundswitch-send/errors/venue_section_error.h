#pragma once
// Why a section of the venue file that a send needs did not read: missing, doubled or
// damaged. A value; `message()` and `code()` are what the pages see.

#include <cstdint>
#include <string>
#include <string_view>

#include "soundswitch/format/guid.h"

namespace lumvik {

struct VenueSectionError {
  enum class Kind {
    no_venue,             // venue
    no_slots,             // venue
    two_slot_runs,        // venue
    slot_unreadable,      // venue, slot
    no_position_list,
    two_position_lists,
    header_too_short,
    tree_unreadable,      // venue
    no_attribute_cues,
    two_attribute_cue_lists,
  };

  Kind kind = Kind::no_venue;
  Guid venue;
  std::uint32_t slot = 0;

  std::string message() const;
  std::string_view code() const;
  friend bool operator==(const VenueSectionError&, const VenueSectionError&) = default;
};

}  // namespace lumvik
