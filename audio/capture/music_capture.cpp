#include "audio/capture/music_capture.h"

#include <cstdlib>

#include "audio/base/host_time.h"
#include "audio/capture/tap_thread.h"
#include "audio/writer/music_writer.h"

namespace lumvik {
namespace {

std::optional<std::string> named_source() {
  const char* name = std::getenv("LUMVIK_MUSIC_SOURCE");
  if (!name || !*name) return std::nullopt;
  return std::string(name);
}

}  // namespace

MusicCapture::~MusicCapture() { end_threads(); }

void MusicCapture::end_threads() {
  // The tap first: once its stream is gone no buffer arrives, so the writer's last drain
  // takes every one.
  shared_->stop_tap.store(true);
  if (tap_.joinable()) tap_.join();
  shared_->stop_writer.store(true);
  if (writer_.joinable()) writer_.join();
}

MusicState MusicCapture::state(std::uint64_t now_ns) const {
  return music_state(shared_->last_sound_ns.load(), shared_->tap_active.load(), shared_->source_playing.load(), now_ns);
}

std::unique_ptr<MusicCapture> start_music_capture(std::chrono::steady_clock::time_point start,
                                                  const std::filesystem::path& recording,
                                                  const ThreadStarter& start_thread) {
  std::unique_ptr<MusicCapture> capture(new MusicCapture());
  auto channel = std::make_shared<TapChannel>();
  MusicWriterInputs writer_inputs{recording.string() + ".wav", capture->shared_, capture->stop_time_, host_time_of(start)};
  auto writer = start_thread("lumvik music writer", [writer_inputs, channel, outcome = capture->outcome_] {
    try {
      *outcome = write_wav_samples(writer_inputs, channel);
    } catch (...) {
      channel->close();  // the outcome stays empty: the writer stopped by a fault
    }
  });
  if (!writer) return nullptr;
  capture->writer_ = std::move(*writer);
  auto tap = start_thread("lumvik music tap", [inputs = TapThreadInputs{capture->shared_, channel, named_source()}] {
    run_tap_thread(inputs);
  });
  if (!tap) {
    // The writer already runs: stop it and wait for it, or it would poll forever.
    capture->end_threads();
    return nullptr;
  }
  capture->tap_ = std::move(*tap);
  return capture;
}

Result<bool> stop_music_capture(std::unique_ptr<MusicCapture> capture, std::chrono::steady_clock::time_point stop) {
  {
    std::lock_guard lock(capture->stop_time_->mutex);
    capture->stop_time_->host_ns = host_time_of(stop);
  }
  capture->end_threads();
  if (!*capture->outcome_) return fail(kMusicWriterStoppedText);
  return **capture->outcome_;
}

}  // namespace lumvik
