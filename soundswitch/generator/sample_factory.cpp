/*
 * Turns generated autoloops into a factory table by fingerprinting each Main track and the
 * sections of built-in venues.
 */
#include "soundswitch/generator/sample_factory.h"

#include <algorithm>

namespace lumvik::generator {

FactoryTable factory_table_of(const std::vector<std::pair<std::uint32_t, AutoloopFile>>& autoloops) {
  const auto built_in = built_in_venues();
  FactoryTable table;
  for (const auto& [slot, file] : autoloops) {
    FactoryAutoloop entry{main_track_fingerprint(file.main), {}};
    for (auto& s : section_fingerprints(file)) {
      if (std::find(built_in.begin(), built_in.end(), s.venue) != built_in.end()) entry.sections.push_back(std::move(s));
    }
    // Slots count from 1 and table keys from 0; a repeated slot replaces the earlier entry.
    table[slot - 1] = std::move(entry);
  }
  return table;
}

}  // namespace lumvik::generator
