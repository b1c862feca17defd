#pragma once
// What the capture's threads share: the flags and the last-sound time (CaptureShared), the
// records that cross the rings (SampleStamp) and the one message from the tap thread to the
// writer (TapReady), sent each time a capture stream has been made.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "audio/base/spsc_ring.h"

namespace lumvik {

// 4 s of interleaved stereo at 48 kHz, and room for the stamps of that many buffers.
inline constexpr std::size_t kCaptureSampleRingFloats = 384000;
inline constexpr std::size_t kCaptureStampRingSize = 4096;

struct SampleStamp {
  std::uint64_t host_ns = 0;  // host time of the buffer's first frame
  std::uint32_t frames = 0;   // stereo frames in the buffer
  bool dropped = false;       // the samples did not fit in the sample ring and were not written
};

struct TapReady {
  RingEnd<float> samples;  // reading end
  RingEnd<SampleStamp> stamps;
  double sample_rate = 48000.0;
  std::uint64_t latency_ns = 0;  // to subtract from every stamp
};

struct CaptureShared {
  std::atomic<std::uint64_t> last_sound_ns{0};  // latest buffer holding a sample other than 0.0
  std::atomic<bool> stop_tap{false};
  std::atomic<bool> stop_writer{false};
  std::atomic<bool> tap_active{false};      // a stream was made and announced; never cleared
  std::atomic<bool> source_playing{false};  // the captured source was running at the last poll
};

// The stop time handed to the writer: empty until the capture is stopped.
struct StopTimeSlot {
  std::mutex mutex;
  std::optional<std::uint64_t> host_ns;
};

// Writes one buffer into the rings as the capture callback does: a stamp always (when the
// stamp ring has room), the samples only when all of them fit; notes the time of sound.
// Never locks, allocates or waits.
void push_captured_buffer(SpscRing<float>& samples, SpscRing<SampleStamp>& stamps, std::atomic<std::uint64_t>& last_sound_ns,
                          const float* interleaved_stereo, std::uint32_t frames, std::uint64_t host_ns);

}  // namespace lumvik
