#pragma once
// What the venue file gives an autoloop build (its venue's light tree, the Position and
// attribute-cue tables, the venues' order) and the request's cues in the file's terms: a
// track's and the Main track's lists, levels and colours converted, cues numbered.

#include <cstdint>
#include <span>
#include <vector>

#include "soundswitch-send/errors/send_error.h"
#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch-send/sections/venue_lights.h"
#include "soundswitch/format/autoloop_file.h"

namespace lumvik {

struct AutoloopVenueFacts {
  std::vector<Guid> venue_order;               // the venue file's venues, in file order
  std::vector<LightNode> tree;                 // the request's venue's nodes, in tree order
  std::vector<NumberedId> position_table;      // sorted by id
  std::vector<NumberedId> attribute_cue_table; // sorted by id
};

SendResult<AutoloopVenueFacts> gather_autoloop_facts(VenueBytes venue_file, const Guid& venue);

// A track's lists from the request's track (the node and parent left as given in `into`).
// `aim_positions` gives each aim's Position id; an aim index past it is the check "an aim
// without its Position".
SendResult<void> fill_track(const AutoloopTrack& request, const AutoloopToSend& loop, const AutoloopVenueFacts& facts,
                            std::span<const Guid> aim_positions, NodeTrack& into);

MainTrack main_track_of(const AutoloopToSend& loop, const AutoloopVenueFacts& facts);

bool track_has_cues(const NodeTrack& track);  // a Position table alone is no cue

}  // namespace lumvik
