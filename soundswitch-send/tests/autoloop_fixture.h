#pragma once
// Venue files and autoloop requests for the autoloop tests: the sample venue "Club" with a
// spot added (five tree nodes: 21, 30 with its cells 100000 and 100001, and 40), and copies
// of it as the venues A, B and C in that file order.

#include <cstdint>
#include <vector>

#include "sample_venue.h"
#include "soundswitch/generator/sample_autoloop.h"

namespace lumvik::testing {

inline const Guid kVenueA = guid("a0000000-0000-4000-8000-00000000000a");
inline const Guid kVenueB = guid("b0000000-0000-4000-8000-00000000000b");
inline const Guid kVenueC = guid("c0000000-0000-4000-8000-00000000000c");
inline const std::vector<std::uint32_t> kClubNodes = {21, 30, 100000, 100001, 40};

inline generator::VenueFileSpec five_node_spec() {
  generator::VenueFileSpec spec = generator::sample_venue_file();
  generator::LightSpec spot = spec.venues[0].lights[0];
  spot.name = "Spot";
  spot.node = 40;
  spot.channel = 100;
  spec.venues[0].lights.push_back(spot);
  return spec;
}

// The Club venue three times, as A, B and C.
inline generator::VenueFileSpec three_venue_spec() {
  generator::VenueFileSpec spec = five_node_spec();
  generator::VenueSpec club = spec.venues[0];
  spec.venues.clear();
  for (const auto& [id, name] : {std::pair{kVenueA, "A"}, std::pair{kVenueB, "B"}, std::pair{kVenueC, "C"}}) {
    generator::VenueSpec venue = club;
    venue.id = id;
    venue.name = name;
    venue.look_slots.reset();
    spec.venues.push_back(venue);
  }
  return spec;
}

// An autoloop with a Main-track level and one track lit on `node`.
inline AutoloopToSend lit_autoloop(const Guid& venue, std::uint32_t slot = 40, std::uint32_t node = 21,
                                   std::uint32_t bars = 16) {
  AutoloopToSend loop;
  loop.venue = venue;
  loop.slot = slot;
  loop.name = "Pulse";
  loop.bars = bars;
  loop.main.intensity = {{0, 0.5}, {2400, 1.0}};
  AutoloopTrack track;
  track.node = node;
  track.intensity = {{0, 2400, {{0, 0.0}, {1200, 1.0}}}};
  track.colors = {{0, 2400, Colour{255, 128, 0}, Colour{0, 0, 255}}};
  track.strobes = {{0, 600, 10.0, 20.0}};
  track.movements = {{0, 4800, 2, 0.25, 0.5, {0.5, 0.75}, true}};
  loop.tracks.push_back(track);
  return loop;
}

}  // namespace lumvik::testing
