#include "support/heard_audio.h"

#include <gtest/gtest.h>

#include "audio/base/host_time.h"
#include "support/audio_file.h"

namespace lumvik::testing {

HeardAudio::HeardAudio() : start_(std::chrono::steady_clock::now()) {
  capture_ = start_music_capture(start_, folder_ / "heard");
}

HeardAudio::~HeardAudio() {
  if (capture_) (void)stop_music_capture(std::move(capture_), std::chrono::steady_clock::now());
}

std::optional<std::uint64_t> HeardAudio::onset_after(std::uint64_t from_ns) {
  if (!capture_) return std::nullopt;
  auto kept = stop_music_capture(std::move(capture_), std::chrono::steady_clock::now());
  if (!kept || !*kept) return std::nullopt;
  auto audio = read_audio_file(folder_ / "heard.wav");
  if (!audio) return std::nullopt;
  const std::uint64_t origin = host_time_of(start_);
  const std::size_t from =
      from_ns > origin ? static_cast<std::size_t>(static_cast<double>(from_ns - origin) / 1e9 * audio->sample_rate) : 0;
  auto onset = first_loud_frame(*audio, 0.2f, from);
  if (!onset) return std::nullopt;
  return origin + static_cast<std::uint64_t>(static_cast<double>(*onset) * 1e9 / audio->sample_rate);
}

}  // namespace lumvik::testing
