#pragma once
// Music capture beside a recording: the writer thread ("lumvik music writer") and the tap
// thread ("lumvik music tap") record what this computer plays (or the input named by
// LUMVIK_MUSIC_SOURCE) into the recording's WAV, placed on the recording's clock.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "audio/base/named_thread.h"
#include "audio/capture/capture_types.h"
#include "audio/capture/music_state.h"
#include "core/base/error.h"

namespace lumvik {

inline constexpr const char* kMusicWriterStoppedText = "the music writer stopped";

class MusicCapture {
 public:
  ~MusicCapture();  // without a stop: both threads end, the WAV is finished but not padded
  MusicCapture(const MusicCapture&) = delete;
  MusicCapture& operator=(const MusicCapture&) = delete;

  // The status' music state at host time now_ns.
  MusicState state(std::uint64_t now_ns) const;

 private:
  friend std::unique_ptr<MusicCapture> start_music_capture(std::chrono::steady_clock::time_point, const std::filesystem::path&,
                                                           const ThreadStarter&);
  friend Result<bool> stop_music_capture(std::unique_ptr<MusicCapture>, std::chrono::steady_clock::time_point);
  MusicCapture() = default;
  void end_threads();

  std::shared_ptr<CaptureShared> shared_ = std::make_shared<CaptureShared>();
  std::shared_ptr<StopTimeSlot> stop_time_ = std::make_shared<StopTimeSlot>();
  std::shared_ptr<std::optional<Result<bool>>> outcome_ = std::make_shared<std::optional<Result<bool>>>();
  std::thread tap_;
  std::thread writer_;
};

// Starts both threads for the recording at `recording` (the WAV is its whole file name and
// ".wav"); nothing when a thread cannot start (the recording then runs without music).
std::unique_ptr<MusicCapture> start_music_capture(std::chrono::steady_clock::time_point start,
                                                  const std::filesystem::path& recording,
                                                  const ThreadStarter& start_thread = start_named_thread);

// Stops the capture at `stop` and waits for both threads: true when a music WAV was written
// and kept, false when there is none, or the writer's failure.
Result<bool> stop_music_capture(std::unique_ptr<MusicCapture> capture, std::chrono::steady_clock::time_point stop);

}  // namespace lumvik
