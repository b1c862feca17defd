#pragma once
// Content fingerprints of autoloops: SHA-256 over the content alone, so that where lists sit
// in a file, how its Positions and attribute cues are numbered and the order of its sections
// and tracks change nothing. Each kind starts with a domain text of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "soundswitch/format/autoloop_file.h"

namespace lumvik {

inline constexpr std::string_view kSectionFingerprintDomain = "lumvik autoloop section fingerprint v1";
inline constexpr std::string_view kMainTrackFingerprintDomain = "lumvik autoloop main track fingerprint v1";
inline constexpr std::string_view kProjectFingerprintDomain = "lumvik autoloop project fingerprint v1";

struct SectionFingerprint {
  Guid venue;
  std::string fingerprint;
  friend bool operator==(const SectionFingerprint&, const SectionFingerprint&) = default;
};

// Nothing for a section none of whose tracks holds content (a Position table alone is none).
std::optional<std::string> section_fingerprint(const VenueSection& section);
std::string main_track_fingerprint(const MainTrack& main);
// `sections` in the order given; venues in `skip` are left out.
std::string autoloop_project_fingerprint(std::string_view main_track, std::span<const SectionFingerprint> sections,
                                         std::span<const Guid> skip);

// The fingerprints of a file's sections that have one, sorted by venue id.
std::vector<SectionFingerprint> section_fingerprints(const AutoloopFile& file);

}  // namespace lumvik
