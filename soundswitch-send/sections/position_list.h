#pragma once
// The venue file's one Position list (named pan and tilt per head, shared by every venue):
// its records with their offsets, the terminator, the count and the display order.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "soundswitch-send/errors/venue_section_error.h"
#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

struct PositionHeadEntry {
  std::uint32_t node = 0;
  std::uint32_t pan = 0;
  std::uint32_t tilt = 0;
  friend bool operator==(const PositionHeadEntry&, const PositionHeadEntry&) = default;
};

struct PositionVenueBlock {
  Guid venue;
  std::vector<PositionHeadEntry> heads;
};

struct PositionRecord {
  std::uint32_t number = 0;
  std::vector<PositionVenueBlock> venues;
  std::string name;
  std::uint32_t colour = 0;
  Guid id;
  std::size_t start = 0;
  std::size_t end = 0;
};

struct PositionList {
  std::vector<PositionRecord> records;
  std::size_t start = 0;
  std::size_t terminator = 0;  // the u32 0xFFFFFFFF after the last record
  std::vector<std::uint32_t> order;
  std::size_t end = 0;  // after the order list

  const PositionRecord* find(const Guid& id) const;
};

std::expected<PositionList, VenueSectionError> read_position_list(VenueBytes file);

}  // namespace lumvik
