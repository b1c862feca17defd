#pragma once
// Index files as SoundSwitch lays them out: factory bank names, records for the given slots
// and bank lists in factory order: the first file lists all of slots 1 to 32, the Ex file
// the first file's slots and its own that have records.

#include <cstdint>
#include <string>
#include <vector>

#include "soundswitch/format/index_file.h"

namespace lumvik::generator {

struct SlotRecord {
  std::uint32_t slot = 1;  // 1 to 128
  std::string name;
  std::uint32_t bars = 16;
};

// The index file of `kind` holding those of `slots` that lie in its range, each in its
// factory bank.
IndexFile factory_index_file(std::uint32_t kind, const std::vector<SlotRecord>& slots);

}  // namespace lumvik::generator
