#pragma once
// The recording file: an 8-byte magic, a version, the description as compact JSON, then
// every recorded DMX frame (time, port address, channel bytes) up to the end of the file.
// All integers little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/recording/buffered_file.h"
#include "core/recording/recording_meta.h"

namespace lumvik {

inline constexpr std::array<std::uint8_t, 8> kRecordingMagic = {'L', 'U', 'M', 'V', 'I', 'K', 0, 0};
inline constexpr std::uint16_t kRecordingVersion = 1;
inline constexpr std::size_t kMaxFrameChannels = 512;
inline constexpr std::size_t kRecordingHeaderFixedSize = 14;  // magic, version, length
inline constexpr const char* kRecordingExtension = "lumvikrec";

struct RecordingFrame {
  std::uint32_t time_ms = 0;
  std::uint16_t port_address = 0;
  std::vector<std::uint8_t> data;  // 0 to 512 channel values, channel 1 first

  bool operator==(const RecordingFrame&) const = default;
};

struct Recording {
  RecordingMeta meta;
  std::vector<RecordingFrame> frames;  // file order
};

// The header bytes: magic, version 1, the description's length, the description.
std::vector<std::uint8_t> encode_recording_header(const RecordingMeta& meta);

// One frame record; the caller keeps bytes to at most 512.
void append_frame_record(std::vector<std::uint8_t>& out, std::uint32_t time_ms, std::uint16_t port_address,
                         std::span<const std::uint8_t> bytes);

// Appends one frame record to the file's buffer, whole or not at all.
Result<void> write_recording_frame(BufferedFile& file, std::uint32_t time_ms, std::uint16_t port_address,
                                   std::span<const std::uint8_t> bytes);

// Past these a recording is refused whole as damaged: far above a real one (hours of
// several universes), and what keeps a listing or a replay from taking gigabytes.
inline constexpr std::uint64_t kMaxRecordingFrames = 4'000'000;
std::string too_many_frames_text();  // "more than 4000000 frames"

// Reads a whole recording. Every length is checked against the file's size before
// anything is set aside for it, so a damaged file cannot ask for more memory than it holds.
// A file cut inside a frame's time or values ends the frame list there; cut inside a port
// address or channel count it fails with an end-of-file error. A file larger than
// kMaxRecordingBytes or holding more than kMaxRecordingFrames frames fails.
Result<Recording> read_recording(const std::filesystem::path& path);

// What one streamed pass over a recording tells, its frames read and let go: the same
// checks and failures as read_recording, in fixed memory.
struct RecordingScan {
  RecordingMeta meta;
  std::uint64_t frames = 0;
  std::uint32_t last_time_ms = 0;
  std::vector<std::uint16_t> port_addresses;  // distinct, ascending
};
Result<RecordingScan> scan_recording(const std::filesystem::path& path);

inline constexpr const char* kEndOfFileText = "unexpected end of file";

}  // namespace lumvik
