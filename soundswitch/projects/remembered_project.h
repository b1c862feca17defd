#pragma once
// The project SoundSwitch's preferences name (key "SoundSwitchPath"), from the property
// list's bytes (binary or XML). Any failure leaves no remembered project.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumvik {

inline constexpr std::uint64_t kPreferencesLimit = 4ull << 20;

// The value trimmed of Unicode white space; nothing when empty or when anything is amiss.
std::optional<std::string> remembered_project_path(std::span<const std::uint8_t> preferences);

}  // namespace lumvik
