#pragma once
// What the test's null sink plays, as heard on its monitor: a music capture of the test's
// own, and the host times at which a tone starts in it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "audio/capture/music_capture.h"
#include "core/files/tests/temp_folder.h"
#include "support/audio_file.h"

namespace lumvik::testing {

class HeardAudio {
 public:
  HeardAudio();
  ~HeardAudio();
  // Stops listening and reads what was heard; false when nothing was.
  bool stop();
  // The host time at which a tone (threshold 0.2) starts at or after `from_ns`; stops
  // listening first.
  std::optional<std::uint64_t> onset_after(std::uint64_t from_ns = 0);

 private:
  TempFolder folder_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<MusicCapture> capture_;
  std::optional<DecodedAudio> audio_;
};

}  // namespace lumvik::testing
