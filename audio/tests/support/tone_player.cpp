/*
 * Generates and writes the whole signal on one thread, started by the constructor. The two atomic
 * flags are the only state shared with it: stop_ asks it to end, and failed_ reports a stream that
 * could not be opened or written.
 */
#include "support/tone_player.h"

#include <pulse/simple.h>

#include <vector>

#include "support/audio_file.h"

namespace lumvik::testing {

TonePlayer::TonePlayer(int tone_ms, int silence_ms, std::string sink, int rate) {
  // Captures copies, because the constructor's arguments are gone while the thread still runs.
  thread_ = std::thread([this, tone_ms, silence_ms, sink, rate] {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(rate), 2};
    pa_buffer_attr attr{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(rate / 20 * 8),
                        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "lumvik test tone", PA_STREAM_PLAYBACK, sink.empty() ? nullptr : sink.c_str(),
                                      "tone", &spec, nullptr, &attr, &error);
    if (!stream) {
      failed_ = true;
      return;
    }
    const std::size_t chunk = static_cast<std::size_t>(rate) / 100;  // 10 ms
    const std::size_t tone_frames = static_cast<std::size_t>(rate) * static_cast<std::size_t>(tone_ms) / 1000;
    const std::size_t total = tone_frames + static_cast<std::size_t>(rate) * static_cast<std::size_t>(silence_ms) / 1000;
    std::vector<float> buffer(2 * chunk);
    // 300 ms of tone and 200 ms of silence at 48000 make 24000 frames, or 50 chunks. A partial
    // last chunk is written in full, padded with zeros.
    for (std::size_t at = 0; at < total && !stop_; at += chunk) {
      for (std::size_t i = 0; i < chunk; ++i) {
        const float value = at + i < tone_frames ? tone(at + i, rate) : 0.0f;
        buffer[2 * i] = buffer[2 * i + 1] = value;
      }
      if (pa_simple_write(stream, buffer.data(), buffer.size() * sizeof(float), &error) < 0) {
        failed_ = true;
        break;
      }
    }
    // Draining lets the buffered end play out; an early stop skips it.
    if (!stop_) pa_simple_drain(stream, &error);
    pa_simple_free(stream);
  });
}

TonePlayer::~TonePlayer() {
  stop_ = true;
  wait();
}

void TonePlayer::wait() {
  // The destructor calls this again after an explicit wait(), and a thread can be joined only
  // once.
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumvik::testing
