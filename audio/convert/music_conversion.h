#pragma once
// A recording's music WAV becomes AAC at 192 kbit/s in an M4A beside it: written under
// ".m4a.part", renamed into place when complete, then the WAV is removed. Any failure
// removes the part and keeps the WAV, which stays the recording's music.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/base/error.h"

namespace lumvik {

inline constexpr const char* kNotMusicWavText = "not a lumvik music WAV";
inline constexpr const char* kConversionStoppedText = "the conversion was stopped";
inline constexpr std::int64_t kMusicBitRate = 192000;

// Converts the WAV beside `recording`. `stop` ends it early (a failure: the WAV stays);
// `progress`, when given, hears the frames read so far after each block.
Result<void> convert_music_to_m4a(const std::filesystem::path& recording, const std::atomic<bool>& stop,
                                  const std::function<void(std::uint64_t)>& progress = {});

}  // namespace lumvik
