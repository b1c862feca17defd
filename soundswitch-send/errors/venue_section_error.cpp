/*
 * Words the reasons a section of the venue file did not read, as a sentence and as a code. The
 * sentence names the venue or slot where the kind has one, while the code names just the part
 * concerned.
 */
#include "soundswitch-send/errors/venue_section_error.h"

#include "core/base/format_text.h"

namespace lumvik {

// `slot` is used by `slot_unreadable` alone and `venue` by the kinds tied to one venue; for the
// others both keep their defaults and are not shown.
std::string VenueSectionError::message() const {
  switch (kind) {
    case Kind::no_venue: return format_text("no venue {} in the venue file", fmt_guid(venue));
    case Kind::no_slots: return format_text("no Static Look slots for venue {}", fmt_guid(venue));
    case Kind::two_slot_runs: return format_text("two runs of Static Look slots for venue {}", fmt_guid(venue));
    case Kind::slot_unreadable:
      return format_text("venue {}'s slot {} doesn't read as the format says", fmt_guid(venue), slot);
    case Kind::no_position_list: return "no Position list that reads whole";
    case Kind::two_position_lists: return "two Position lists";
    case Kind::header_too_short: return "the venue file's header is too short";
    case Kind::tree_unreadable: return format_text("venue {}'s lights don't read as one tree", fmt_guid(venue));
    case Kind::no_attribute_cues: return "no list of attribute cues that reads whole";
    case Kind::two_attribute_cue_lists: return "two lists of attribute cues";
  }
  return {};
}

// Missing and doubled Position lists share "positions", and the attribute cues do the same. For
// slots, "no-slots" stays apart from "slots", so a page can tell absent slots from ones that are
// doubled or damaged.
std::string_view VenueSectionError::code() const {
  switch (kind) {
    case Kind::no_venue: return "no-venue";
    case Kind::no_slots: return "no-slots";
    case Kind::two_slot_runs:
    case Kind::slot_unreadable: return "slots";
    case Kind::no_position_list:
    case Kind::two_position_lists: return "positions";
    case Kind::header_too_short: return "header";
    case Kind::tree_unreadable: return "tree";
    case Kind::no_attribute_cues:
    case Kind::two_attribute_cue_lists: return "attribute-cues";
  }
  return {};
}

}  // namespace lumvik
