#include "audio/writer/wav_header.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lumvik {
namespace {

void put(std::uint8_t* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put_tag(std::uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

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

std::vector<std::uint8_t> field(std::uint64_t value, int bytes) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
  put(out.data(), value, bytes);
  return out;
}

}  // namespace

std::array<std::uint8_t, kWavHeaderSize> new_wav_header(std::uint32_t sample_rate) {
  std::array<std::uint8_t, kWavHeaderSize> h{};
  put_tag(&h[0], "RIFF");
  put(&h[4], kWavHeaderSize - 8, 4);
  put_tag(&h[8], "WAVE");
  put_tag(&h[12], "JUNK");
  put(&h[16], 28, 4);  // bytes 20..47 stay zero
  put_tag(&h[48], "fmt ");
  put(&h[52], 16, 4);
  put(&h[56], 3, 2);  // IEEE float
  put(&h[58], 2, 2);  // channels
  put(&h[60], sample_rate, 4);
  put(&h[64], static_cast<std::uint64_t>(sample_rate) * kWavBytesPerFrame, 4);
  put(&h[68], kWavBytesPerFrame, 2);
  put(&h[70], 32, 2);
  put_tag(&h[72], "data");
  put(&h[76], 0, 4);
  return h;
}

Result<void> finish_wav(BufferedFile& file, std::uint64_t frames_written) {
  LUMVIK_TRY_VOID(file.flush());
  const int fd = file.native_handle();
  const std::uint64_t data = frames_written * kWavBytesPerFrame;
  const std::uint64_t riff = kWavHeaderSize - 8 + data;
  if (riff <= kMaxRiffSize) {
    LUMVIK_TRY_VOID(write_at(fd, 4, field(riff, 4)));
    return write_at(fd, 76, field(data, 4));
  }
  std::vector<std::uint8_t> ds64(36);
  put_tag(&ds64[0], "ds64");
  put(&ds64[4], 28, 4);
  put(&ds64[8], riff, 8);
  put(&ds64[16], data, 8);
  put(&ds64[24], frames_written, 8);
  put(&ds64[32], 0, 4);
  LUMVIK_TRY_VOID(write_at(fd, 12, ds64));
  std::vector<std::uint8_t> rf64(8);
  put_tag(&rf64[0], "RF64");
  put(&rf64[4], kMaxRiffSize, 4);
  LUMVIK_TRY_VOID(write_at(fd, 0, rf64));
  return write_at(fd, 76, field(kMaxRiffSize, 4));
}

}  // namespace lumvik
