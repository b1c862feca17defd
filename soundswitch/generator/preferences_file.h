#pragma once
// SoundSwitch's preferences property list naming a project (key "SoundSwitchPath").

#include <cstdint>
#include <string>
#include <vector>

namespace lumvik::generator {

enum class PlistForm { binary, xml };

std::vector<std::uint8_t> preferences_plist(const std::string& soundswitch_path, PlistForm form);

}  // namespace lumvik::generator
