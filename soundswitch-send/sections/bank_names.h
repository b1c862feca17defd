#pragma once
// The names of the Static Look banks, standing right before a venue's second run of slots.
// A file may hold none, one, or (damaged or odd) several lists; the slot listing uses them
// only when there is exactly one.

#include <string>
#include <vector>

#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

std::vector<std::vector<std::string>> read_bank_names(VenueBytes file);

}  // namespace lumvik
