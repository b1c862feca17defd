/*
 * Builds the fixed-size header of a float WAV and later patches its size fields in place.
 * new_wav_header() lays out the chunks at offsets that finish_wav() relies on, so the two must
 * change together. finish_wav() can run repeatedly as the file grows, each call rewriting the
 * sizes from the frame count it is given.
 */
#include "audio/writer/wav_header.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/base/byte_writer.h"

namespace lumvik {
namespace {

// Positioned writes leave the descriptor's own offset alone, so appending can go on afterwards; a
// short write resumes at the first unwritten byte.
Result<void> write_at(int fd, std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    if (written == 0) return fail(system_error_text(EIO));
    done += static_cast<std::size_t>(written);
  }
  return {};
}

std::vector<std::uint8_t> u32_field(std::uint32_t value) {
  std::vector<std::uint8_t> out;
  ByteWriter(out).u32le(value);
  return out;
}

}  // namespace

std::array<std::uint8_t, kWavHeaderSize> new_wav_header(std::uint32_t sample_rate) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  out.tag("RIFF").u32le(static_cast<std::uint32_t>(kWavHeaderSize - 8)).tag("WAVE");
  // Room for the ds64 chunk should the file outgrow 4 GiB.
  out.tag("JUNK").u32le(28).zeros(28);
  out.tag("fmt ").u32le(16).u16le(3 /* IEEE float */).u16le(2 /* channels */).u32le(sample_rate);
  out.u32le(sample_rate * kWavBytesPerFrame).u16le(static_cast<std::uint16_t>(kWavBytesPerFrame)).u16le(32);
  // The parts before this take 12 + 36 + 24 bytes, so the data chunk starts at 72 and its size
  // field at 76.
  out.tag("data").u32le(0);
  std::array<std::uint8_t, kWavHeaderSize> h{};
  std::copy(bytes.begin(), bytes.end(), h.begin());
  return h;
}

Result<void> finish_wav(BufferedFile& file, std::uint64_t frames_written) {
  LUMVIK_TRY_VOID(file.flush());
  const int fd = file.native_handle();
  const std::uint64_t data = frames_written * kWavBytesPerFrame;
  const std::uint64_t riff = kWavHeaderSize - 8 + data;
  if (riff <= kMaxRiffSize) {
    LUMVIK_TRY_VOID(write_at(fd, 4, u32_field(static_cast<std::uint32_t>(riff))));
    return write_at(fd, 76, u32_field(static_cast<std::uint32_t>(data)));
  }
  std::vector<std::uint8_t> ds64;
  ByteWriter(ds64).tag("ds64").u32le(28).u64le(riff).u64le(data).u64le(frames_written).u32le(0);
  // These 36 bytes cover the JUNK chunk exactly, and go in before the RF64 tag so that the tag is
  // not written ahead of the chunk it depends on.
  LUMVIK_TRY_VOID(write_at(fd, 12, ds64));
  std::vector<std::uint8_t> rf64;
  ByteWriter(rf64).tag("RF64").u32le(static_cast<std::uint32_t>(kMaxRiffSize));
  LUMVIK_TRY_VOID(write_at(fd, 0, rf64));
  return write_at(fd, 76, u32_field(static_cast<std::uint32_t>(kMaxRiffSize)));
}

}  // namespace lumvik
