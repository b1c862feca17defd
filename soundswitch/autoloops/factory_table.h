#pragma once
// Recognising the autoloops SoundSwitch ships: a table of their fingerprints per slot, and
// that table computed for one project (whose venue file may lack some built-in venues).
// lumvik ships the table's form empty: no shipped autoloop is recognised, so the send
// pipeline treats every filled slot as taken. Tests inject tables of their own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "soundswitch/autoloops/fingerprints.h"
#include "soundswitch/format/factory_banks.h"

namespace lumvik {

// SoundSwitch's built-in venues, by GUID text.
inline constexpr std::array<std::string_view, 3> kBuiltInVenueGuids = {
    "eee2a389-4e80-400b-8518-f985ad067d0e",
    "5bfba81f-7177-4b09-8431-34fbc824c9a2",
    "268e824f-8959-44b8-920e-fd278af538b1",
};
std::array<Guid, 3> built_in_venues();

struct FactoryAutoloop {
  std::string main_track;                    // its Main-track fingerprint
  std::vector<SectionFingerprint> sections;  // one per built-in venue it has a section for
};

// Slot n's factory autoloop at index n - 1.
using FactoryTable = std::array<std::optional<FactoryAutoloop>, kAutoloopSlots>;

const FactoryTable& shipped_factory_table();
// The shipped factory autoloop of slot 1 to 128, or nothing.
std::optional<FactoryAutoloop> factory_autoloop(std::uint32_t slot);

struct ProjectFactorySlot {
  std::string fingerprint;  // the factory autoloop's project fingerprint
  std::string default_name;
};

struct ProjectFactoryTable {
  std::vector<Guid> skip;  // built-in venues of the table that the venue file lacks
  std::array<std::optional<ProjectFactorySlot>, kAutoloopSlots> slots;
};

// Computed once per listing or send, from the venue file's bytes.
ProjectFactoryTable project_factory_table(std::span<const std::uint8_t> venue_file);
ProjectFactoryTable project_factory_table(std::span<const std::uint8_t> venue_file, const FactoryTable& table);

// Whether the venue file holds the venue: u32 4, its 16 bytes, u32 1, anywhere.
bool venue_file_mentions(std::span<const std::uint8_t> venue_file, const Guid& venue);

}  // namespace lumvik
