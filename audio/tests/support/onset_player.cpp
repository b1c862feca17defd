/*
 * Keeps a playback stream running on its own thread, block after block, so that a tone can begin
 * without opening a stream. onset() sets wanted_ and sleeps; run() picks the request up at a block
 * boundary, writes the tone's first block and publishes the time in heard_. The mutex guards this
 * exchange, and failure also wakes the waiter.
 */
#include "support/onset_player.h"

#include <pulse/simple.h>

#include <vector>

#include "audio/base/host_time.h"
#include "support/audio_file.h"

namespace lumvik::testing {

namespace {
constexpr int kRate = 48000;
constexpr std::size_t kBlock = kRate / 200;  // 5 ms
}  // namespace

// thread_ is the last member, so the mutex and flags exist before run() uses them.
OnsetPlayer::OnsetPlayer(int tone_ms) : tone_ms_(tone_ms), thread_([this] { run(); }) {}

OnsetPlayer::~OnsetPlayer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::optional<std::uint64_t> OnsetPlayer::onset() {
  std::unique_lock lock(mutex_);
  if (failed_) return std::nullopt;
  heard_.reset();
  wanted_ = true;
  changed_.wait(lock, [&] { return heard_.has_value() || failed_; });
  return heard_;
}

void OnsetPlayer::run() {
  pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 2};
  // The target length is 40 ms: 1920 frames of 8 bytes.
  pa_buffer_attr attr{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(kRate / 25 * 8),
                      static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "lumvik onsets", PA_STREAM_PLAYBACK, nullptr, "onsets", &spec, nullptr, &attr, &error);
  std::vector<float> block(2 * kBlock);
  std::size_t tone_left = 0, tone_at = 0;
  for (;;) {
    bool starting = false;
    {
      std::lock_guard lock(mutex_);
      if (stop_ || !stream) {
        failed_ = !stream;
        break;
      }
      // A request made during a tone waits until that tone has been written in full.
      if (wanted_ && tone_left == 0) {
        wanted_ = false;
        starting = true;
        tone_left = static_cast<std::size_t>(tone_ms_) * kRate / 1000;
        tone_at = 0;
      }
    }
    for (std::size_t i = 0; i < kBlock; ++i) {
      const float value = tone_left > 0 ? tone(tone_at++, kRate) : 0.0f;
      if (tone_left > 0) --tone_left;
      block[2 * i] = block[2 * i + 1] = value;
    }
    if (pa_simple_write(stream, block.data(), block.size() * sizeof(float), &error) < 0) break;
    if (starting) {
      // The latency counts to the end of what was written: the block's first frame is
      // heard one block earlier.
      const pa_usec_t latency = pa_simple_get_latency(stream, &error);
      // With 20 ms of latency after the write, the 5 ms block began to sound 15 ms from now.
      const std::uint64_t heard = host_time_now_ns() + latency * 1000 - kBlock * 1'000'000'000ULL / kRate;
      std::lock_guard lock(mutex_);
      heard_ = heard;
      changed_.notify_all();
    }
  }
  if (stream) pa_simple_free(stream);
  std::lock_guard lock(mutex_);
  failed_ = true;
  changed_.notify_all();
}

}  // namespace lumvik::testing
