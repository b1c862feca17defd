#pragma once
// Version texts of the form major.minor.patch[-pre-release][+build], ordered the
// semantic-versioning way (a pre-release comes before its release; build data is ignored).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
};

std::optional<Version> parse_version(std::string_view text);

// Negative, zero or positive as a is older than, equal to or newer than b.
int compare_versions(const Version& a, const Version& b);

}  // namespace lumvik
