/*
 * Writes live frames to a recording file from its header to its closing summary. append_live_frame
 * writes a frame only when its bytes differ from the last ones for that port address, and
 * finish_recording writes those last bytes once more at the stop time. last_data serves both, so
 * it changes only after a successful write.
 */
#include "core/recording/active_recording.h"

#include <algorithm>
#include <limits>

#include "core/base/utf8_text.h"
#include "core/recording/recording_file.h"
#include "core/recording/write_check.h"

namespace lumvik {

std::uint32_t elapsed_ms(MonotonicInstant start, MonotonicInstant now) {
  if (now < start) return 0;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  // Held at the top instead of wrapping: 4294967296 ms, about 49.7 days, would otherwise become 0.
  if (ms > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(ms);
}

Result<ActiveRecording> create_recording_file(const std::filesystem::path& path, const RecordingMeta& meta) {
  LUMVIK_TRY_VOID(check_recording_write(path));
  LUMVIK_TRY(writer, BufferedFile::create(path));
  LUMVIK_TRY_VOID(writer.write(encode_recording_header(meta)));
  // The clock is read after the header is buffered, so time spent opening the file is not counted.
  return ActiveRecording{path, std::move(writer), meta, std::chrono::steady_clock::now(), {}, 0, {}, 0};
}

bool append_live_frame(ActiveRecording& recording, MonotonicInstant now, std::uint16_t port_address,
                       std::span<const std::uint8_t> bytes) {
  std::uint32_t t = elapsed_ms(recording.started, now);
  // Cut before the comparison, so a frame that differs only beyond the limit counts as a repeat.
  if (bytes.size() > kMaxFrameChannels) bytes = bytes.first(kMaxFrameChannels);
  auto last = recording.last_data.find(port_address);
  if (last != recording.last_data.end() && std::ranges::equal(last->second, bytes)) return false;
  if (!write_recording_frame(recording.writer, t, port_address, bytes)) return false;
  if (last != recording.last_data.end()) {
    last->second.assign(bytes.begin(), bytes.end());
  } else {
    recording.last_data.emplace(port_address, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  recording.frames += 1;
  // A frame stamped earlier than a previous one cannot shorten the recording.
  recording.duration_ms = std::max(recording.duration_ms, t);
  recording.port_addresses.insert(port_address);
  return true;
}

Result<RecordingSummary> finish_recording(ActiveRecording recording, std::uint32_t stop_ms) {
  // Keeps the final still stretch: with the last change at 4000 ms and a stop at 10000 ms, two
  // universes get one frame each at 10000 and the frame count rises by 2.
  if (recording.duration_ms < stop_ms && recording.frames > 0) {
    for (auto port_address : recording.port_addresses) {
      // append_live_frame fills last_data and port_addresses together, so this lookup finds an
      // entry.
      LUMVIK_TRY_VOID(write_recording_frame(recording.writer, stop_ms, port_address, recording.last_data[port_address]));
      recording.frames += 1;
    }
    recording.duration_ms = stop_ms;
  }
  // Must precede file_size_of below, which would otherwise miss the bytes still in the buffer.
  LUMVIK_TRY_VOID(recording.writer.flush());

  RecordingSummary summary;
  summary.file = path_text(recording.path.filename());
  summary.path = path_text(recording.path);
  summary.meta = recording.meta;
  summary.duration_ms = recording.duration_ms;
  summary.frames = recording.frames;
  summary.port_addresses.assign(recording.port_addresses.begin(), recording.port_addresses.end());
  summary.size_bytes = file_size_of(recording.path).value_or(0);
  summary.music = find_music_file(recording.path).has_value();
  LUMVIK_TRY_VOID(write_recording_summary(recording.path, summary));
  return summary;
}

}  // namespace lumvik
