#pragma once
// Bringing DMX recorded elsewhere into a recordings folder: a recording file of this
// program is copied with its own description; a capture of Art-Net packets as JSON Lines
// (capture.jsonl) has its ArtDmx packets turned into a recording.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/recording/recording_file.h"
#include "core/recording/recording_summary.h"

namespace lumvik {

inline constexpr const char* kNoCaptureFramesText = "no DMX frames found in this capture";

// The recording's name from the imported file's name: ".capture.jsonl", ".jsonl" and
// ".lumvikrec" removed; "Imported" when the path has no file name.
std::string imported_recording_name(const std::filesystem::path& path);

// The ArtDmx lines of a capture as a recording starting at 0. Lines that do not parse or
// do not carry DMX are skipped; repeated values of a universe are kept once; frames longer
// than 512 channels are cut to 512; lines timed before the first kept one are skipped
// rather than wrapped round to the far end of the clock.
Result<Recording> import_capture_lines(const std::filesystem::path& path, const std::string& name,
                                       const std::string& created);

// Writes the recording (header, frames) and its sidecar; returns the summary.
Result<RecordingSummary> write_imported_recording(const std::filesystem::path& destination, const Recording& recording);

// The whole import into `folder` (created with its parents) under a free name.
Result<RecordingSummary> import_capture(const std::filesystem::path& folder, const std::filesystem::path& path,
                                        const std::string& created);

}  // namespace lumvik
