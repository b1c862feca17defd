#pragma once
// The recording in progress: its open file, the last bytes written per universe (so
// repeats are skipped) and its running totals. Lives in the active-recording slot and is
// touched only under that slot's lock.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "core/base/error.h"
#include "core/recording/buffered_file.h"
#include "core/recording/recording_meta.h"
#include "core/recording/recording_summary.h"

namespace lumvik {

using MonotonicInstant = std::chrono::steady_clock::time_point;

struct ActiveRecording {
  std::filesystem::path path;
  BufferedFile writer;
  RecordingMeta meta;
  MonotonicInstant started;
  std::map<std::uint16_t, std::vector<std::uint8_t>> last_data;
  std::uint64_t frames = 0;
  std::set<std::uint16_t> port_addresses;
  std::uint32_t duration_ms = 0;
};

// Whole milliseconds from `start` to `now`: 0 when now is earlier, held at 4294967295.
std::uint32_t elapsed_ms(MonotonicInstant start, MonotonicInstant now);

// After the write guard: creates or empties the file, buffers the header and takes the
// start instant.
Result<ActiveRecording> create_recording_file(const std::filesystem::path& path, const RecordingMeta& meta);

// The live-append rule: the first 512 bytes of a frame are written unless they repeat the
// last bytes written for that port address. A failed write drops the frame silently and
// changes nothing. Returns whether a frame was written.
bool append_live_frame(ActiveRecording& recording, MonotonicInstant now, std::uint16_t port_address,
                       std::span<const std::uint8_t> bytes);

// Closes a recording at `stop_ms`: when frames were recorded and the stop is later than
// the last one, every universe's last bytes are repeated at the stop time; then the file
// is flushed and the sidecar written. The file is closed whatever the outcome.
Result<RecordingSummary> finish_recording(ActiveRecording recording, std::uint32_t stop_ms);

}  // namespace lumvik
