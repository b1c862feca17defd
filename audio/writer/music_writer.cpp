/*
 * Moves captured buffers from a stream's rings into a single WAV file, deciding from each stamp
 * whether to pad, cut or append. One polling loop drives the writer: take() installs a stream,
 * drain() pops stamps with their samples, resamples if needed and calls place(), and finish() pads
 * and completes the file. frames_written_ ties the steps together, being both the position new
 * chunks are measured against and the length given to the header. drain() has to run before
 * take(), which replaces the old stream's rings.
 */
#include "audio/writer/music_writer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <thread>

#include "audio/base/host_time.h"
#include "audio/writer/chunk_placement.h"
#include "audio/writer/wav_header.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");

constexpr std::uint64_t kSilenceBlockFrames = 1024;
const float kSilence[2 * kSilenceBlockFrames] = {};

Result<void> sync_file(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(system_error_text(errno));
  }
  return {};
}

}  // namespace

MusicWriter::MusicWriter(MusicWriterInputs inputs, std::function<std::uint64_t()> host_now)
    : inputs_(std::move(inputs)), host_now_(host_now ? std::move(host_now) : host_time_now_ns) {
  last_refresh_ns_ = host_now_();
}

Result<void> MusicWriter::take(TapReady ready) {
  if (!file_) {
    LUMVIK_TRY_VOID(check_write_path(inputs_.wav_path));
    LUMVIK_TRY(file, BufferedFile::create(inputs_.wav_path));
    file_.emplace(std::move(file));
    // The first stream fixes the file's rate; streams taken later are resampled to it when theirs
    // differs.
    out_rate_ = static_cast<std::uint32_t>(std::round(ready.sample_rate));
    const auto header = new_wav_header(out_rate_);
    LUMVIK_TRY_VOID(file_->write(header));
    frames_written_ = 0;
  }
  const double rate = ready.sample_rate;
  tap_ = std::move(ready);
  // Rounding moves the first stream's rate by at most 0.5, so that stream is written as it is.
  resampling_ = std::abs(rate - out_rate_) > 0.5;
  resampler_ = LinearResampler(rate / out_rate_);
  tolerance_ = jitter_tolerance(out_rate_);
  return {};
}

Result<void> MusicWriter::drain() {
  if (!tap_ || !file_) return {};
  SampleStamp stamp;
  while (tap_->stamps->peek(stamp)) {
    // A dropped stamp has no samples to pop; its hole turns into silence once a later chunk is
    // placed beyond it.
    const std::size_t floats = stamp.dropped ? 0 : 2 * static_cast<std::size_t>(stamp.frames);
    if (tap_->samples->readable() < floats) break;  // its samples are still on their way
    chunk_.resize(floats);
    tap_->samples->pop(chunk_);
    tap_->stamps->discard(1);
    const float* frames = chunk_.data();
    std::uint64_t count = floats / 2;
    if (resampling_) {
      resampled_.clear();
      resampler_.process(chunk_.data(), floats / 2, resampled_);
      frames = resampled_.data();
      count = resampled_.size() / 2;
    }
    if (count > 0) LUMVIK_TRY_VOID(place(frames, count, stamp.host_ns));
  }
  return {};
}

Result<void> MusicWriter::place(const float* chunk, std::uint64_t frames, std::uint64_t stamp_ns) {
  // The unsigned subtraction may wrap, and the cast makes it negative: 2 ms before the origin
  // gives -2000000 ns, so p is -96 at 48 kHz.
  const auto since_origin = static_cast<std::int64_t>(stamp_ns - tap_->latency_ns - inputs_.origin_ns);
  std::int64_t p = frames_for_ns(out_rate_, since_origin);
  // A stamp far ahead of the time elapsed (a clock jump, a wrong latency) must not fill the
  // disk with silence: the chunk goes no further than now allows.
  const std::uint64_t now = host_now_();
  const std::uint64_t elapsed = now > inputs_.origin_ns ? now - inputs_.origin_ns : 0;
  p = std::min(p, frames_for_ns(out_rate_, static_cast<std::int64_t>(elapsed + kMaxStampLeadNs)));
  const ChunkPlacement placement = place_chunk(p, frames, frames_written_, tolerance_);
  if (placement.skip >= frames) return {};
  LUMVIK_TRY_VOID(append_silence(placement.silence));
  return append(chunk + 2 * placement.skip, frames - placement.skip);
}

Result<void> MusicWriter::append_silence(std::uint64_t frames) {
  while (frames > 0) {
    const std::uint64_t block = std::min(frames, kSilenceBlockFrames);
    LUMVIK_TRY_VOID(append(kSilence, block));
    frames -= block;
  }
  return {};
}

Result<void> MusicWriter::append(const float* frames, std::uint64_t count) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frames);
  LUMVIK_TRY_VOID(file_->write(std::span<const std::uint8_t>(bytes, count * kWavBytesPerFrame)));
  // Counted only after the write succeeds, silence included, so later gaps are measured from what
  // the file was given.
  frames_written_ += count;
  return {};
}

Result<void> MusicWriter::refresh_if_due() {
  const std::uint64_t now = host_now_();
  if (now < last_refresh_ns_ + kHeaderRefreshNs) return {};
  if (file_) LUMVIK_TRY_VOID(finish_wav(*file_, frames_written_));
  last_refresh_ns_ = now;
  return {};
}

Result<bool> MusicWriter::finish() {
  if (!file_) return false;
  {
    std::lock_guard lock(inputs_.stop_time->mutex);
    if (const auto stop = inputs_.stop_time->host_ns) {
      const std::uint64_t since = *stop > inputs_.origin_ns ? *stop - inputs_.origin_ns : 0;
      // A stop 10 s after the origin gives 480000 frames at 48 kHz; with 479000 written, 1000
      // silent ones follow. A file already longer is not cut.
      const auto target = static_cast<std::uint64_t>(frames_for_ns(out_rate_, static_cast<std::int64_t>(since)));
      if (target > frames_written_) LUMVIK_TRY_VOID(append_silence(target - frames_written_));
    }
  }
  LUMVIK_TRY_VOID(finish_wav(*file_, frames_written_));
  LUMVIK_TRY_VOID(sync_file(file_->native_handle()));
  file_.reset();
  tap_.reset();
  if (inputs_.shared->last_sound_ns.load() != 0) return true;
  if (::unlink(inputs_.wav_path.c_str()) != 0) return fail(system_error_text(errno));
  return false;
}

Result<bool> write_wav_samples(MusicWriterInputs inputs, std::shared_ptr<TapChannel> channel) {
  auto shared = inputs.shared;
  MusicWriter writer(std::move(inputs));
  auto run = [&]() -> Result<bool> {
    for (;;) {
      // Read before the drain: samples queued before the flag was set are still picked up in this
      // pass, whereas reading it afterwards could miss some that arrived in between.
      const bool stopping = shared->stop_writer.load();
      auto ready = channel->try_receive();
      LUMVIK_TRY_VOID(writer.drain());  // the old stream's last buffers before a switch
      if (ready) {
        LUMVIK_TRY_VOID(writer.take(std::move(*ready)));
        // Starts over even when stopping, so the new stream's rings are drained before finish().
        continue;
      }
      if (stopping) return writer.finish();
      LUMVIK_TRY_VOID(writer.refresh_if_due());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  Result<bool> outcome = run();
  // Reached on failure too, because a failing step returns from the lambda only.
  channel->close();
  return outcome;
}

}  // namespace lumvik
