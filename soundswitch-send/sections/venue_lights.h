#pragma once
// The venues of a venue file and their lights, found by byte patterns around strings rather
// than by walking the file: the venue records, each venue's flat list of lights with their
// (node, cell) pairs, and the light tree reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "soundswitch-send/sections/venue_bytes.h"

namespace lumvik {

// Where a string stands: its count's offset and the byte after its last unit.
struct StringSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};

// Every string of the file, scanning on from each string's end and otherwise byte by byte.
// Texts are read again where needed (`string_text`), so a file of strings costs no copies.
std::vector<StringSpan> scan_strings(VenueBytes file);
std::string string_text(VenueBytes file, const StringSpan& span);

struct VenueRecord {
  std::string name;
  Guid id;
  std::size_t start = 0;  // its name string's start
  std::size_t end = 0;    // the next venue's name string's start, or the end of the file
};

std::vector<VenueRecord> list_venues(VenueBytes file, const std::vector<StringSpan>& strings);

struct VenueLight {
  std::string name;
  std::uint32_t node = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;  // (node id, cell id)
};

struct VenueLights {
  Guid id;
  std::string name;
  std::vector<VenueLight> lights;

  bool has_cell(std::uint32_t cell) const;
  bool has_pair(std::uint32_t cell, std::uint32_t node) const;
  bool has_node(std::uint32_t node) const;  // the node of some (node, cell) pair
  // The node that holds `cell`, the first pair's.
  std::optional<std::uint32_t> node_of(std::uint32_t cell) const;
};

std::vector<VenueLights> venue_lights(VenueBytes file);

struct LightNode {
  std::string name;
  bool is_light = false;
  std::uint32_t cell = 0;  // lights only
  std::uint32_t node = 0;
  std::uint32_t parent = 0;
};

// One node at `position` and its descendants; false when any of them does not read, a group
// holds more than 8192 children, the tree is deeper than 16 or holds more than 8192 nodes.
bool read_light_node(VenueBytes file, std::size_t& position, std::uint32_t parent, int depth,
                     std::vector<LightNode>& output);

}  // namespace lumvik
