#pragma once
// What the page is told about one recording, and the small JSON sidecar
// ("<file>.json") that keeps it so a listing need not read the whole recording.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"
#include "core/recording/recording_file.h"
#include "core/recording/recording_meta.h"

namespace lumvik {

struct RecordingSummary {
  std::string file;  // file name with extension; empty when the path has none
  std::string path;  // full path
  RecordingMeta meta;
  std::uint32_t duration_ms = 0;
  std::uint64_t frames = 0;
  std::vector<std::uint16_t> port_addresses;  // distinct, ascending
  std::uint64_t size_bytes = 0;
  bool music = false;

  bool operator==(const RecordingSummary&) const = default;
};

// Keys in the fixed order file, path, meta, durationMs, frames, portAddresses, sizeBytes,
// music. Dumped compact in command replies, pretty (two spaces) in the sidecar.
nlohmann::ordered_json recording_summary_json(const RecordingSummary& summary);
std::string serialize_recording_summary(const RecordingSummary& summary);  // compact
std::string recording_summary_sidecar_text(const RecordingSummary& summary);

// A sidecar's text as a summary, or nothing when it is not a valid one.
std::optional<RecordingSummary> parse_recording_summary(std::string_view text);

// Companion files: the suffix is appended to the whole file name, extension included
// (Show.lumvikrec -> Show.lumvikrec.json).
std::filesystem::path companion_path(const std::filesystem::path& recording, std::string_view suffix);

// The music file beside a recording: the M4A first, then the WAV; regular files only.
std::optional<std::filesystem::path> find_music_file(const std::filesystem::path& recording);

// The size of a file, or nothing when it cannot be read.
std::optional<std::uint64_t> file_size_of(const std::filesystem::path& path);

// The summary of a recording already read or scanned (durationMs is its last frame's time).
RecordingSummary recording_summary_from(const Recording& recording, const std::filesystem::path& path);
RecordingSummary recording_summary_from(const RecordingScan& scan, const std::filesystem::path& path);

// Writes the sidecar in place (create or truncate, then write) after the write guard.
Result<void> write_recording_summary(const std::filesystem::path& recording, const RecordingSummary& summary);

}  // namespace lumvik
