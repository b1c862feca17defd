#include "core/recording/recording_file.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/files/bounded_read.h"
#include "core/files/read_limits.h"

namespace lumvik {

namespace {

// Reads a file front to back through an 8 KiB buffer, knowing how many bytes are left.
class FileReader {
 public:
  // Opened without blocking: a pipe or a device is refused, never waited on.
  static Result<FileReader> open(const std::filesystem::path& path) {
    auto file = RegularFile::open(path);
    if (!file) return fail(file.error().reason);
    const auto size = static_cast<std::uint64_t>(file->info().st_size);
    if (size > kMaxRecordingBytes) return fail(too_big_text());
    return FileReader(std::move(*file), size);
  }
  FileReader(FileReader&& other) noexcept
      : file_(std::move(other.file_)),
        remaining_(other.remaining_),
        read_(other.read_),
        buffer_(std::move(other.buffer_)),
        start_(other.start_),
        end_(other.end_) {}
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  FileReader& operator=(FileReader&&) = delete;
  ~FileReader() = default;

  // Bytes the file still holds by its size at opening (a bound, not a promise).
  std::uint64_t remaining() const { return remaining_ + (end_ - start_); }

  // Fills `out` completely; returns how many bytes it got (fewer only at the end), or an
  // I/O error.
  Result<std::size_t> read(std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
      if (start_ == end_) {
        LUMVIK_TRY(filled, fill());
        if (!filled) break;
      }
      std::size_t take = std::min(out.size() - got, end_ - start_);
      std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), take, out.begin() + static_cast<std::ptrdiff_t>(got));
      start_ += take;
      got += take;
    }
    return got;
  }

 private:
  static std::string too_big_text() { return "larger than " + std::to_string(kMaxRecordingBytes) + " bytes"; }
  FileReader(RegularFile file, std::uint64_t size)
      : file_(std::move(file)), remaining_(size), buffer_(kRecordingBufferSize) {}

  Result<bool> fill() {
    for (;;) {
      ssize_t count = ::read(file_.descriptor(), buffer_.data(), buffer_.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        return fail(system_error_text(errno));
      }
      start_ = 0;
      end_ = static_cast<std::size_t>(count);
      remaining_ = remaining_ > end_ ? remaining_ - end_ : 0;
      read_ += end_;  // a file that grows while it is read stops at the same limit
      if (read_ > kMaxRecordingBytes) return fail(too_big_text());
      return count > 0;
    }
  }

  RegularFile file_;
  std::uint64_t remaining_;
  std::uint64_t read_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// Reads exactly out.size() bytes or fails with the end-of-file error.
Result<void> read_exact(FileReader& reader, std::span<std::uint8_t> out) {
  LUMVIK_TRY(got, reader.read(out));
  if (got != out.size()) return fail(kEndOfFileText);
  return {};
}

}  // namespace

std::vector<std::uint8_t> encode_recording_header(const RecordingMeta& meta) {
  std::string json = recording_meta_text(meta);
  std::vector<std::uint8_t> out(kRecordingMagic.begin(), kRecordingMagic.end());
  ByteWriter(out)
      .u16le(kRecordingVersion)
      .u32le(static_cast<std::uint32_t>(json.size()))
      .bytes(std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
  return out;
}

void append_frame_record(std::vector<std::uint8_t>& out, std::uint32_t time_ms, std::uint16_t port_address,
                         std::span<const std::uint8_t> bytes) {
  ByteWriter(out).u32le(time_ms).u16le(port_address).u16le(static_cast<std::uint16_t>(bytes.size())).bytes(bytes);
}

Result<void> write_recording_frame(BufferedFile& file, std::uint32_t time_ms, std::uint16_t port_address,
                                   std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFrameChannels) bytes = bytes.first(kMaxFrameChannels);
  std::vector<std::uint8_t> record;
  record.reserve(8 + bytes.size());
  append_frame_record(record, time_ms, port_address, bytes);
  return file.write(record);
}

namespace {

// One pass over a recording: the description, then each frame handed to `on_frame` as it
// is read (its values in a buffer reused for the next frame), nothing else kept. Past
// kMaxRecordingFrames frames the recording is refused whole.
template <typename OnFrame>
Result<RecordingMeta> read_frames(const std::filesystem::path& path, OnFrame on_frame) {
  LUMVIK_TRY(reader, FileReader::open(path));

  std::array<std::uint8_t, kRecordingHeaderFixedSize> fixed{};
  LUMVIK_TRY_VOID(read_exact(reader, std::span(fixed).first(8)));
  if (!std::equal(kRecordingMagic.begin(), kRecordingMagic.end(), fixed.begin())) {
    return fail("not a lumvik recording");
  }
  const ByteReader header(fixed);
  LUMVIK_TRY_VOID(read_exact(reader, std::span(fixed).subspan(8, 2)));
  const auto version = header.u16le_at(8);
  if (version != kRecordingVersion) return fail("unsupported recording version " + std::to_string(version.value_or(0)));
  LUMVIK_TRY_VOID(read_exact(reader, std::span(fixed).subspan(10, 4)));
  const auto meta_length = header.u32le_at(10);
  // The length is only trusted as far as the file reaches.
  if (!meta_length || *meta_length > reader.remaining()) return fail(kEndOfFileText);
  if (*meta_length > kMaxRecordingMetaBytes) return fail("the recording's description is too long");
  std::vector<std::uint8_t> meta_bytes(*meta_length);
  LUMVIK_TRY_VOID(read_exact(reader, meta_bytes));
  LUMVIK_TRY(meta, parse_recording_meta(std::string_view(reinterpret_cast<const char*>(meta_bytes.data()), meta_bytes.size())));

  std::array<std::uint8_t, kMaxFrameChannels> values{};
  for (std::uint64_t count = 0;; ++count) {
    std::array<std::uint8_t, 8> head{};
    LUMVIK_TRY(head_got, reader.read(head));
    if (head_got < 4) break;  // the end of the file ends the frame list
    if (head_got < 8) return fail(kEndOfFileText);
    ByteReader fields(head);
    const auto time_ms = fields.u32le();
    const auto port_address = fields.u16le();
    const auto channels = fields.u16le();
    if (!time_ms || !port_address || !channels) return fail(kEndOfFileText);
    if (*channels > kMaxFrameChannels) return fail("frame longer than 512 channels");
    if (*channels > reader.remaining()) break;  // cut inside its values: dropped
    const auto data = std::span(values).first(*channels);
    LUMVIK_TRY(data_got, reader.read(data));
    if (data_got < *channels) break;
    if (count == kMaxRecordingFrames) return fail(too_many_frames_text());
    on_frame(*time_ms, *port_address, std::span<const std::uint8_t>(data));
  }
  return meta;
}

}  // namespace

std::string too_many_frames_text() { return "more than " + std::to_string(kMaxRecordingFrames) + " frames"; }

Result<Recording> read_recording(const std::filesystem::path& path) {
  std::vector<RecordingFrame> frames;
  LUMVIK_TRY(meta, read_frames(path, [&](std::uint32_t time_ms, std::uint16_t port_address, std::span<const std::uint8_t> data) {
    frames.push_back(RecordingFrame{time_ms, port_address, std::vector<std::uint8_t>(data.begin(), data.end())});
  }));
  return Recording{std::move(meta), std::move(frames)};
}

Result<RecordingScan> scan_recording(const std::filesystem::path& path) {
  RecordingScan scan;
  std::array<bool, 0x10000> seen{};
  LUMVIK_TRY(meta, read_frames(path, [&](std::uint32_t time_ms, std::uint16_t port_address, std::span<const std::uint8_t>) {
    ++scan.frames;
    scan.last_time_ms = time_ms;
    seen[port_address] = true;
  }));
  scan.meta = std::move(meta);
  for (std::size_t port = 0; port < seen.size(); ++port) {
    if (seen[port]) scan.port_addresses.push_back(static_cast<std::uint16_t>(port));
  }
  return scan;
}

}  // namespace lumvik
