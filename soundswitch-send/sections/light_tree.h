#pragma once
// A venue's light tree as the autoloop build needs it: every node with its parent, in tree
// order, found inside the venue's range by the pattern of the records that precede it. The
// pattern must stand at exactly one offset: a second match could put cues on wrong nodes.

#include <expected>
#include <vector>

#include "soundswitch-send/errors/venue_section_error.h"
#include "soundswitch-send/sections/venue_lights.h"

namespace lumvik {

// Top-level nodes have parent 1.
std::expected<std::vector<LightNode>, VenueSectionError> find_light_tree(VenueBytes file, const VenueRecord& venue);

}  // namespace lumvik
