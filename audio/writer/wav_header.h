#pragma once
// The music WAV's 80-byte header: 32-bit float stereo, with a JUNK chunk that becomes the
// ds64 chunk of RF64 once the file outgrows 32-bit sizes. All integers little-endian.

#include <array>
#include <cstdint>

#include "core/base/error.h"
#include "core/recording/buffered_file.h"

namespace lumvik {

inline constexpr std::size_t kWavHeaderSize = 80;
inline constexpr std::uint32_t kWavBytesPerFrame = 8;  // left, right as 32-bit floats
inline constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFFULL;

// The header of a new file: RIFF size 72, a JUNK chunk of zeros, data size 0.
std::array<std::uint8_t, kWavHeaderSize> new_wav_header(std::uint32_t sample_rate);

// Brings the header on disk up to date for `frames_written` frames: RIFF and data sizes
// while they fit 32 bits, else the RF64 form with the sizes in the ds64 chunk. Flushes the
// buffer first; the write position stays at the end.
Result<void> finish_wav(BufferedFile& file, std::uint64_t frames_written);

}  // namespace lumvik
