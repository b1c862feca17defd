#pragma once
// What lumvik takes from a project's `.ssproj` (JSON): the project id and SoundSwitch's
// version. Anything unexpected leaves the part it spoils absent; nothing here fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumvik {

struct SoundSwitchVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t hotfix = 0;
  std::uint32_t build = 0;
  friend bool operator==(const SoundSwitchVersion&, const SoundSwitchVersion&) = default;
};

struct ProjectDescription {
  std::optional<std::string> id;
  std::optional<SoundSwitchVersion> version;
};

// One JSON value followed only by white space; an object's `id` string and `version`
// {major, minor[, hotfix, build]} of integers below 2^32 (no fraction, no exponent, no sign).
ProjectDescription read_project_description(std::string_view text);

}  // namespace lumvik
