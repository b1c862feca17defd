#pragma once
// The thread "lumvik music writer": turns captured buffers into one WAV beside the
// recording, each placed on the recording's clock, so that file frame k sounds k / rate
// seconds after the recording started. The steps are a class so tests can drive them on
// rings and stamps of their own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/capture/capture_types.h"
#include "audio/capture/tap_channel.h"
#include "audio/writer/linear_resampler.h"
#include "core/base/error.h"
#include "core/recording/buffered_file.h"

namespace lumvik {

inline constexpr std::uint64_t kHeaderRefreshNs = 5'000'000'000ULL;
// A capture may hear audio before it is played (a monitor runs ahead of its sink by the
// sink's latency); a stamp further ahead of the elapsed time than this is wrong.
inline constexpr std::uint64_t kMaxStampLeadNs = 2'000'000'000ULL;

struct MusicWriterInputs {
  std::filesystem::path wav_path;
  std::shared_ptr<CaptureShared> shared;
  std::shared_ptr<StopTimeSlot> stop_time;
  std::uint64_t origin_ns = 0;  // host time of the recording's start
};

class MusicWriter {
 public:
  explicit MusicWriter(MusicWriterInputs inputs, std::function<std::uint64_t()> host_now = nullptr);

  // A new capture stream: opens the file at the first one, switches rings and resampling.
  Result<void> take(TapReady ready);
  // Places every complete stamped buffer waiting in the rings.
  Result<void> drain();
  // Refreshes the header when 5 s have passed since the last refresh.
  Result<void> refresh_if_due();
  // Pads to the stop time, finishes and syncs the file: true when it holds sound and is
  // kept, false when there is none (a silent file is removed).
  Result<bool> finish();

  std::uint64_t frames_written() const { return frames_written_; }
  bool file_open() const { return file_.has_value(); }

 private:
  Result<void> place(const float* chunk, std::uint64_t frames, std::uint64_t stamp_ns);
  Result<void> append_silence(std::uint64_t frames);
  Result<void> append(const float* frames, std::uint64_t count);

  MusicWriterInputs inputs_;
  std::function<std::uint64_t()> host_now_;
  std::optional<BufferedFile> file_;
  std::uint64_t frames_written_ = 0;
  std::uint32_t out_rate_ = 0;
  std::optional<TapReady> tap_;
  bool resampling_ = false;
  LinearResampler resampler_;
  std::uint64_t tolerance_ = 0;
  std::uint64_t last_refresh_ns_ = 0;
  std::vector<float> chunk_;
  std::vector<float> resampled_;
};

// The thread body: polls the channel and the rings every 10 ms until stop_writer is set,
// then finishes. The outcome is finish()'s, or the first failure.
Result<bool> write_wav_samples(MusicWriterInputs inputs, std::shared_ptr<TapChannel> channel);

}  // namespace lumvik
