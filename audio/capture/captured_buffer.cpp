#include "audio/capture/capture_types.h"

#include <span>

namespace lumvik {

void push_captured_buffer(SpscRing<float>& samples, SpscRing<SampleStamp>& stamps, std::atomic<std::uint64_t>& last_sound_ns,
                          const float* interleaved_stereo, std::uint32_t frames, std::uint64_t host_ns) {
  const std::size_t floats = 2 * static_cast<std::size_t>(frames);
  const bool dropped = samples.free_slots() < floats;
  // A stamp whose ring is full is lost; the writer fills the hole when the next one lands.
  (void)stamps.push_one(SampleStamp{host_ns, frames, dropped});
  if (dropped) return;
  samples.push(std::span<const float>(interleaved_stereo, floats));
  for (std::size_t i = 0; i < floats; ++i) {
    if (interleaved_stereo[i] != 0.0f) {
      last_sound_ns.store(host_ns, std::memory_order_relaxed);
      break;
    }
  }
}

}  // namespace lumvik
