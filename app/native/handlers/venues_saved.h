#pragma once
// When SoundSwitch last saved a project's venue file: its modification time, read from the
// file's metadata alone so that pages can poll it cheaply.

#include <cstdint>
#include <expected>
#include <filesystem>

#include "app/native/commands/reply.h"

namespace lumvik {

inline constexpr const char* kVenueFileName = "SoundSwitchVenues.bin";

// Whole milliseconds since 1970 (0 for a time before), or the CommandError of a venue read:
// "not-a-project" when the file's metadata can't be read, "not-a-file" when it is no plain file.
std::expected<std::uint64_t, CommandError> venue_file_saved_ms(const std::filesystem::path& project);

}  // namespace lumvik
