/*
 * Works out, for one project, what fingerprint each factory autoloop would have there. Venues
 * named by the table but not found in the venue file go on the skip list first, because each
 * slot's fingerprint is then computed without them. An empty table gives an empty skip list and no
 * slots.
 */
#include "soundswitch/autoloops/factory_table.h"

#include <algorithm>
#include <functional>

#include "soundswitch/format/guid.h"

namespace lumvik {

std::array<Guid, 3> built_in_venues() {
  std::array<Guid, 3> ids;
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = *parse_guid_text(kBuiltInVenueGuids[i]);
  return ids;
}

const FactoryTable& shipped_factory_table() {
  static const FactoryTable kEmpty{};
  return kEmpty;
}

std::optional<FactoryAutoloop> factory_autoloop(std::uint32_t slot) {
  if (slot < 1 || slot > kAutoloopSlots) return std::nullopt;
  return shipped_factory_table()[slot - 1];
}

bool venue_file_mentions(std::span<const std::uint8_t> venue_file, const Guid& venue) {
  // Bytes not set here stay zero, so the 1 at offset 20 fills offsets 20 to 23 as a little-endian
  // u32: 4 + 16 + 4 = 24.
  std::array<std::uint8_t, 24> pattern{4, 0, 0, 0};
  std::copy(venue.bytes.begin(), venue.bytes.end(), pattern.begin() + 4);
  pattern[20] = 1;
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  return std::search(venue_file.begin(), venue_file.end(), searcher) != venue_file.end();
}

ProjectFactoryTable project_factory_table(std::span<const std::uint8_t> venue_file) {
  return project_factory_table(venue_file, shipped_factory_table());
}

ProjectFactoryTable project_factory_table(std::span<const std::uint8_t> venue_file, const FactoryTable& table) {
  ProjectFactoryTable project;
  std::vector<Guid> in_table;
  for (const auto& entry : table) {
    if (!entry) continue;
    for (const auto& s : entry->sections) {
      if (std::find(in_table.begin(), in_table.end(), s.venue) == in_table.end()) in_table.push_back(s.venue);
    }
  }
  for (const Guid& venue : in_table) {
    if (!venue_file_mentions(venue_file, venue)) project.skip.push_back(venue);
  }
  for (std::uint32_t i = 0; i < kAutoloopSlots; ++i) {
    if (!table[i]) continue;
    auto sections = table[i]->sections;
    // The hash depends on section order, so this must be the order section_fingerprints uses. It
    // sorts a copy; the table is unchanged.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a.venue < b.venue; });
    project.slots[i] = ProjectFactorySlot{autoloop_project_fingerprint(table[i]->main_track, sections, project.skip),
                                          *default_autoloop_name(i + 1)};
  }
  return project;
}

}  // namespace lumvik
