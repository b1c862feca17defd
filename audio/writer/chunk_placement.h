#pragma once
// Where a captured chunk goes in the music file: its stamp names the file frame its first
// frame belongs at; holes become silence, overlaps lose their first frames, and jitter
// within the tolerance is ignored.

#include <cstdint>

namespace lumvik {

struct ChunkPlacement {
  std::uint64_t silence = 0;  // silent frames to append first
  std::uint64_t skip = 0;     // the chunk's first frames to leave out (all of them: drop it)
};

// p: the file frame of the chunk's first frame (negative before the recording's start);
// n: frames in the chunk; written: frames already in the file.
ChunkPlacement place_chunk(std::int64_t p, std::uint64_t n, std::uint64_t written, std::uint64_t tolerance);

// round(rate x ns / 1e9), half away from zero, in 64-bit floating point.
std::int64_t frames_for_ns(double rate, std::int64_t ns);

// round(2 ms of frames): 96 at 48 kHz, 88 at 44.1 kHz.
std::uint64_t jitter_tolerance(std::uint32_t out_rate);

}  // namespace lumvik
