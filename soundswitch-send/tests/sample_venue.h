#pragma once
// The generator's sample venue file for the send tests: one venue "Club" with a wash
// (node 21, cell 1) and a two-cell bar (node 30; cells 2 and 3 on nodes 100000 and 100001),
// empty Static Look slots with bank names, and the Positions "Home" and "Crowd".

#include <cstdint>
#include <vector>

#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch/format/guid.h"
#include "soundswitch/generator/venue_file.h"

namespace lumvik::testing {

inline Guid guid(const char* text) { return *parse_guid_text(text); }
inline const Guid kClub = guid("c0ffee00-1234-4abc-9def-0123456789ab");
inline const Guid kHome = guid("d1d2d3d4-0000-4000-8000-000000000001");

inline std::vector<std::uint8_t> venue_bytes(const generator::VenueFileSpec& spec = generator::sample_venue_file()) {
  std::vector<std::uint8_t> bytes;
  generator::write_venue_file(spec, bytes);
  return bytes;
}

inline LookToSend red_look(std::uint32_t slot, Guid venue = kClub) {
  LookToSend look;
  look.venue = venue;
  look.slot = slot;
  look.name = "Red";
  look.fade_in = 1.5;
  look.lights = {{1, 1.0, Colour{255, 0, 0}, std::nullopt}};
  return look;
}

inline AimToSend aim_at(double pan, bool fine = false, const char* name = "Front") {
  return AimToSend{name, Colour{0, 128, 255}, {{1, 21, pan, 0.25, fine}}};
}

}  // namespace lumvik::testing
