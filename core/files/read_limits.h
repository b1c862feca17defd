#pragma once
// The most the program reads of each kind of file it did not write this run. Each is far
// above any real file of its kind; past it the file is refused whole ("larger than {}
// bytes") and nothing of it is loaded.

#include <cstdint>

namespace lumvik {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

inline constexpr std::uint64_t kMaxShowBytes = 64 * kMiB;         // show.json, read and written
inline constexpr std::uint64_t kMaxShowsIndexBytes = 1 * kMiB;    // shows/index.json
inline constexpr std::uint64_t kMaxPreferencesBytes = 64 * 1024;  // preferences.json
inline constexpr std::uint64_t kMaxUserFixtureBytes = 16 * kMiB;  // one file of the fixtures folder
inline constexpr std::uint64_t kMaxSidecarBytes = 1 * kMiB;       // a recording's summary sidecar
inline constexpr std::uint64_t kMaxRecordingBytes = 2048 * kMiB;  // a recording read whole (4M full frames)
inline constexpr std::uint64_t kMaxCaptureBytes = 4096 * kMiB;    // a capture imported line by line

}  // namespace lumvik
