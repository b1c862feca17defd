/*
 * Builds autoloop contents in memory whose numbers come from one seeded sequence. A single
 * generator is passed by reference through every helper, so each draw depends on all earlier ones:
 * the same shape gives the same contents, and adding or moving a draw changes everything after it.
 * The venue sections are filled first, then the Main track, from that same sequence.
 */
#include "soundswitch/generator/sample_autoloop.h"

namespace lumvik::generator {
namespace {

// A small deterministic sequence (xorshift), enough to make contents differ by seed.
class Draw {
 public:
  // The + 1 gives seed 0 the state 1; from state 0 the shifts and xors would yield 0 for ever.
  explicit Draw(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t next(std::uint32_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % below;
  }

 private:
  std::uint32_t state_;
};

std::vector<TrackPoint> points(Draw& d, std::uint32_t n) {
  std::vector<TrackPoint> out;
  // Braces evaluate left to right, so the time is drawn before the value. The jitter stays below
  // the step of 480, which keeps times ascending: point 1 falls in 480 to 579.
  for (std::uint32_t i = 0; i < n; ++i) out.push_back({i * 480 + d.next(100), d.next(256)});
  return out;
}

std::vector<NumberedId> table(Draw& d, std::uint32_t n, std::uint32_t first_number) {
  std::vector<NumberedId> out;
  // The draw is scaled by 4 before i is added, so up to four rows of one table cannot share an id.
  for (std::uint32_t i = 0; i < n; ++i) out.push_back({numbered_guid(0x1000 + d.next(1u << 20) * 4 + i), first_number + i});
  return out;
}

std::vector<MovementBlock> movements(Draw& d, std::uint32_t n) {
  std::vector<MovementBlock> out;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.push_back({i * 960, i * 960 + 480, 0.25, 0.5 + d.next(4) * 0.125, 1.0, 2.0, d.next(2) == 1, d.next(10)});
  }
  return out;
}

NodeTrack track(Draw& d, std::uint32_t node, const SampleShape& shape) {
  NodeTrack t;
  t.node = node;
  t.points = points(d, shape.points);
  t.intensity_blocks = {{0, 480}, {960, 1440 + d.next(100)}};
  t.kept = d.next(3);
  t.colour_blocks = {{0, 960, 0xFF0000u + d.next(256), 0x0000FFu}};
  t.position_table = table(d, 2, 7);
  // The numbers 8 and 7 must exist in the table above, whose two rows are numbered from 7.
  t.position_cues = {{120, 8}, {600 + d.next(50), 7}};
  t.strobe_blocks = {{0, 240, 0.5, 1.0 + d.next(4)}};
  t.position_blocks = {{0, 960}};
  t.movement_blocks = movements(d, shape.movements);
  return t;
}

}  // namespace

Guid numbered_guid(std::uint32_t n) {
  Guid id;
  for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(0x40 + i);
  // Overwrites the last four bytes with n, lowest byte first, so different numbers give different
  // ids.
  for (std::size_t i = 0; i < 4; ++i) id.bytes[12 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  return id;
}

AutoloopFile sample_autoloop(const SampleShape& shape) {
  Draw d(shape.seed);
  AutoloopFile file;
  file.sub_version = shape.sub_version;
  for (const Guid& venue : shape.venues) {
    VenueSection section{venue, {}};
    for (std::uint32_t i = 0; i < shape.tracks; ++i) section.tracks.push_back(track(d, 10 + i * 3, shape));
    file.sections.push_back(std::move(section));
  }
  MainTrack& m = file.main;
  m.line_value = d.next(1000);
  m.points = points(d, shape.points);
  m.colour_blocks = {{0, 480, 0x00FF00u, 0xFFFFFFu - d.next(256)}};
  m.position_table = table(d, 1, 3);
  m.position_cues = {{0, 3}};
  m.strobe_blocks = {{100, 200, 0.25, 0.75}};
  m.movement_blocks = movements(d, shape.movements);
  m.attribute_cue_table = table(d, 2, 40);
  m.attribute_cues = {{10, 41}, {20 + d.next(40), 40}};
  m.bars = shape.bars;
  return file;
}

}  // namespace lumvik::generator
