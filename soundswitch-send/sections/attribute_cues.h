#pragma once
// The venue file's one list of attribute cues: each record's id and number, in stored
// order. It has the Position list's shape with other fixed values, and is found the same
// way: by trying every offset for a list that reads whole, and refusing two.

#include <cstdint>
#include <expected>
#include <vector>

#include "soundswitch-send/errors/venue_section_error.h"
#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

struct AttributeCueRecord {
  std::uint32_t number = 0;
  Guid id;
};

std::expected<std::vector<AttributeCueRecord>, VenueSectionError> read_attribute_cues(VenueBytes file);

}  // namespace lumvik
