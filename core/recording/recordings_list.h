#pragma once
// The recordings of one folder as summaries for the page, newest first. Each summary
// comes from the recording's sidecar when that is valid, else from reading the recording
// (the sidecar is then written for next time).

#include <filesystem>
#include <optional>
#include <vector>

#include "core/recording/recording_summary.h"

namespace lumvik {

// Whether a file name names a recording: its extension after the last dot is exactly
// "lumvikrec" and that dot is not the first character.
bool is_recording_file_name(std::string_view name);

// Never fails: an unreadable folder lists as empty, unreadable recordings are left out, and
// so is one past the recording bounds (read_recording) unless its sidecar is valid.
std::vector<RecordingSummary> list_recording_summaries(const std::filesystem::path& folder);

// One recording's summary: the sidecar with path, size and music refreshed, or one computed
// from the recording; nothing when neither can be read.
std::optional<RecordingSummary> recording_summary(const std::filesystem::path& path);

}  // namespace lumvik
