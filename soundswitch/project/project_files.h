#pragma once
// The names and size limits of the files in a SoundSwitch project folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumvik {

inline constexpr std::string_view kVenueFileName = "SoundSwitchVenues.bin";
inline constexpr std::string_view kProjectFileName = ".ssproj";

inline constexpr std::uint64_t kVenueFileLimit = 64ull << 20;
inline constexpr std::uint64_t kProjectFileLimit = 1ull << 20;
inline constexpr std::uint64_t kAutoloopFileLimit = 16ull << 20;  // index files and slot files

// "SSAutoLoop{n}.ssfile", n the slot number in decimal.
inline std::string autoloop_file_name(std::uint32_t slot) { return "SSAutoLoop" + std::to_string(slot) + ".ssfile"; }

}  // namespace lumvik
