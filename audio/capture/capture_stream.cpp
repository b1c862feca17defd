/*
 * Records one PulseAudio source as stereo float samples and hands them, with time stamps, to
 * another thread through two rings. Opening creates the stream, connects it and waits until the
 * server has it ready or the timeout passes. From then on the read callback drains what has
 * arrived, stamps each fragment and pushes it to the rings. Calls on the stream from outside the
 * callback are made under the connection's lock, which also covers taking the callback away before
 * the object goes.
 */
#include "audio/capture/capture_stream.h"

#include "audio/base/host_time.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kFragmentMs = 10;

}  // namespace

// A monitor delivers a block as its first frame starts to play, an input once its last frame is
// captured; the flag picks which of the two the arrival clock takes as on time.
CaptureStream::CaptureStream(const PulseConnection& connection, std::shared_ptr<CaptureShared> shared, double rate,
                             bool monitor)
    : connection_(connection),
      shared_(std::move(shared)),
      rate_(rate),
      samples_(std::make_shared<SpscRing<float>>(kCaptureSampleRingFloats)),
      stamps_(std::make_shared<SpscRing<SampleStamp>>(kCaptureStampRingSize)),
      arrivals_(rate, monitor ? ArrivalClock::OnTime::first_frame : ArrivalClock::OnTime::last_frame) {}

Result<std::unique_ptr<CaptureStream>> CaptureStream::open(const PulseConnection& connection,
                                                           const PulseSourceFacts& source,
                                                           std::shared_ptr<CaptureShared> shared,
                                                           PulseConnection::Timeout timeout) {
  // Owned before the lock is taken, so on a failed return the lock is released first and then the
  // destructor, which takes it again, cleans up whatever stream exists.
  std::unique_ptr<CaptureStream> capture(new CaptureStream(connection, std::move(shared), source.rate,
                                                                source.monitor_of_sink.has_value()));
  PulseConnection::Lock lock(connection);
  // The source's own rate, the same one the arrival clock was given, so frame counts and stamps
  // agree.
  pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, source.rate, 2};
  pa_channel_map map;
  pa_channel_map_init_stereo(&map);
  capture->stream_ = pa_stream_new(connection.context(), "lumvik music", &spec, &map);
  if (!capture->stream_) return fail(connection.error_text("pa_stream_new"));
  pa_stream_set_read_callback(capture->stream_, on_read, capture.get());
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  // The fragment size sets how often data arrives: at 48000 Hz, 10 ms is 480 frames of 8 bytes, or
  // 3840 bytes.
  attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentMs * 1000, &spec));
  // Not letting the server move the stream keeps it on the source whose rate and monitor state
  // were read above.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                    PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_record(capture->stream_, source.name.c_str(), &attr, flags) < 0) {
    return fail(connection.error_text("pa_stream_connect_record"));
  }
  pa_stream* stream = capture->stream_;
  // The wait also ends when the stream fails, so a refusal is reported at once instead of after
  // the whole timeout.
  const bool settled = connection.wait_locked(
      [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || pa_stream_get_state(stream) == PA_STREAM_READY; },
      timeout);
  if (!settled) return fail("pa_stream_connect_record: no answer from the server");
  // Settled can mean failed as well as ready; this tells the two apart.
  if (pa_stream_get_state(stream) != PA_STREAM_READY) return fail(connection.error_text("pa_stream_connect_record"));
  return capture;
}

CaptureStream::~CaptureStream() {
  if (!stream_) return;
  PulseConnection::Lock lock(connection_);
  // Cleared under the lock, so the callback can't run afterwards with a pointer to a destroyed
  // object.
  pa_stream_set_read_callback(stream_, nullptr, nullptr);
  // A stream that has already failed or ended isn't connected, so it is just released.
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
}

bool CaptureStream::alive() const {
  PulseConnection::Lock lock(connection_);
  return pa_stream_get_state(stream_) == PA_STREAM_READY;
}

// Several fragments may be waiting, so it loops until a peek gives nothing or fails.
void CaptureStream::on_read(pa_stream* stream, size_t, void* userdata) {
  auto* self = static_cast<CaptureStream*>(userdata);
  for (;;) {
    const void* data = nullptr;
    size_t bytes = 0;
    // Zero bytes means the buffer is empty, and then there is nothing to drop.
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
    const auto frames = static_cast<std::uint32_t>(bytes / (2 * sizeof(float)));
    // Holes are stamped too: the clock counts frames received, and skipping them would make later
    // stamps too early.
    const std::uint64_t stamp =
        self->arrivals_.stamp(host_time_now_ns(), frames) + static_cast<std::uint64_t>(self->lead_ns_.load());
    // Bytes without data are a hole in the recording. It takes a stamp with its length but no
    // samples, so 3840 missing bytes become 480 frames of silence.
    if (data) {
      push_captured_buffer(*self->samples_, *self->stamps_, self->shared_->last_sound_ns, static_cast<const float*>(data),
                           frames, stamp);
    } else {
      (void)self->stamps_->push_one(SampleStamp{stamp, frames, true});  // a hole: silence later
    }
    // Needed after a hole as well, or the next peek would return the same fragment again.
    pa_stream_drop(stream);
  }
}

}  // namespace lumvik
