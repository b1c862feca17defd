/*
 * Records from construction until stop(), then decodes the recording once and searches it, using
 * start_ to convert between host time and frame numbers.
 */
#include "support/heard_audio.h"

#include "audio/base/host_time.h"

namespace lumvik::testing {

HeardAudio::HeardAudio() : start_(std::chrono::steady_clock::now()) {
  capture_ = start_music_capture(start_, folder_ / "heard");
}

HeardAudio::~HeardAudio() { stop(); }

bool HeardAudio::stop() {
  if (capture_) {
    auto kept = stop_music_capture(std::move(capture_), std::chrono::steady_clock::now());
    // The samples stay in audio_, so later calls need neither the capture nor the file.
    if (kept && *kept) audio_ = read_audio_file(folder_ / "heard.wav");
  }
  return audio_.has_value();
}

std::optional<std::uint64_t> HeardAudio::onset_after(std::uint64_t from_ns) {
  if (!stop()) return std::nullopt;
  const std::uint64_t origin = host_time_of(start_);
  // Testing against origin first keeps the unsigned subtraction from wrapping; 1.5 s after it is
  // frame 72000 at 48000.
  const std::size_t from =
      from_ns > origin ? static_cast<std::size_t>(static_cast<double>(from_ns - origin) / 1e9 * audio_->sample_rate) : 0;
  auto onset = first_loud_frame(*audio_, 0.2f, from);
  if (!onset) return std::nullopt;
  return origin + static_cast<std::uint64_t>(static_cast<double>(*onset) * 1e9 / audio_->sample_rate);
}

}  // namespace lumvik::testing
