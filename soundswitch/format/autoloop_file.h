#pragma once
// An autoloop file as the container reader returns it and the writer takes it: one section
// per venue, each with a track per light node, then the Main track. Fixed values, block
// numbers, the footer and the directory belong to the layout and are not kept.

#include <cstdint>
#include <vector>

#include "soundswitch/format/guid.h"

namespace lumvik {

struct TrackPoint {
  std::uint32_t time = 0;
  std::uint32_t value = 0;
  friend bool operator==(const TrackPoint&, const TrackPoint&) = default;
};

struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

struct ColourBlock {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  friend bool operator==(const ColourBlock&, const ColourBlock&) = default;
};

// A Position table entry, or an attribute-cue table entry: an id and the number cues name it by.
struct NumberedId {
  Guid id;
  std::uint32_t number = 0;
  friend bool operator==(const NumberedId&, const NumberedId&) = default;
};

// A position cue or an attribute cue: a time and the number of a table entry.
struct NumberCue {
  std::uint32_t time = 0;
  std::uint32_t number = 0;
  friend bool operator==(const NumberCue&, const NumberCue&) = default;
};

struct StrobeBlock {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  double from = 0;
  double to = 0;
  // Compared as stored: the fingerprints hash the eight bytes, not the number.
  friend bool operator==(const StrobeBlock& a, const StrobeBlock& b);
};

struct MovementBlock {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  double size_from = 0;
  double size_to = 0;
  double speed_from = 0;
  double speed_to = 0;
  bool reverse = false;
  std::uint32_t shape = 0;
  friend bool operator==(const MovementBlock& a, const MovementBlock& b);
};

struct NodeTrack {
  std::uint32_t node = 0;
  std::vector<TrackPoint> points;
  std::vector<Span> intensity_blocks;
  std::uint32_t kept = 0;  // stored without a known meaning; kept as read
  std::vector<ColourBlock> colour_blocks;
  std::vector<NumberedId> position_table;
  std::vector<NumberCue> position_cues;
  std::vector<StrobeBlock> strobe_blocks;
  std::vector<Span> position_blocks;
  std::vector<MovementBlock> movement_blocks;
  friend bool operator==(const NodeTrack&, const NodeTrack&) = default;
};

struct VenueSection {
  Guid venue;
  std::vector<NodeTrack> tracks;
  friend bool operator==(const VenueSection&, const VenueSection&) = default;
};

struct MainTrack {
  std::uint32_t line_value = 0;
  std::vector<TrackPoint> points;
  std::vector<ColourBlock> colour_blocks;
  std::vector<NumberedId> position_table;
  std::vector<NumberCue> position_cues;
  std::vector<StrobeBlock> strobe_blocks;
  std::vector<MovementBlock> movement_blocks;
  std::vector<NumberedId> attribute_cue_table;
  std::vector<NumberCue> attribute_cues;
  std::uint32_t bars = 0;
  friend bool operator==(const MainTrack&, const MainTrack&) = default;
};

struct AutoloopFile {
  std::uint32_t sub_version = 13;  // 12 or 13
  std::vector<VenueSection> sections;
  MainTrack main;
  friend bool operator==(const AutoloopFile&, const AutoloopFile&) = default;
};

}  // namespace lumvik
