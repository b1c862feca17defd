#pragma once
// Autoloop contents for tests and benchmarks: every list of a track and of the Main track
// filled, values drawn from a seed so that two seeds give two different autoloops.

#include <cstdint>
#include <vector>

#include "soundswitch/format/autoloop_file.h"

namespace lumvik::generator {

struct SampleShape {
  std::vector<Guid> venues;          // one section each
  std::uint32_t tracks = 2;          // per section
  std::uint32_t points = 3;          // per track and in the Main track
  std::uint32_t movements = 1;       // per track and in the Main track
  std::uint32_t bars = 16;
  std::uint32_t sub_version = 13;
  std::uint32_t seed = 1;
};

AutoloopFile sample_autoloop(const SampleShape& shape);

// A venue id made from a small number, for tests that need a few distinct venues.
Guid numbered_guid(std::uint32_t n);

}  // namespace lumvik::generator
