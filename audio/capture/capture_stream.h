#pragma once
// One record stream on a PulseAudio source: float stereo at the source's own rate, each
// buffer stamped with the host time at which its first frame was heard: when it arrived
// (ArrivalClock) moved by the source's lead (a monitor delivers what its sink will play
// after the sink's latency; an input delivers what it captured its own latency ago).
// Buffers go into fresh rings; the writer gets their reading ends in TapReady.

#include <atomic>
#include <memory>

#include "audio/capture/arrival_clock.h"
#include "audio/capture/capture_types.h"
#include "audio/pulse/pulse_connection.h"

namespace lumvik {

class CaptureStream {
 public:
  // Connects the stream and waits until it runs; "{call}: {reason}" otherwise.
  static Result<std::unique_ptr<CaptureStream>> open(const PulseConnection& connection, const PulseSourceFacts& source,
                                                     std::shared_ptr<CaptureShared> shared,
                                                     PulseConnection::Timeout timeout);
  ~CaptureStream();  // stops the stream; the connection must still be there
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;

  bool alive() const;  // the server still sends it audio
  TapReady ready() const { return TapReady{samples_, stamps_, rate_, 0}; }
  // How much later than it arrives the audio is heard (negative: earlier); kept current by
  // the tap thread.
  void set_lead_ns(std::int64_t lead_ns) { lead_ns_.store(lead_ns); }

 private:
  CaptureStream(const PulseConnection& connection, std::shared_ptr<CaptureShared> shared, double rate, bool monitor);
  static void on_read(pa_stream* stream, size_t bytes, void* userdata);

  const PulseConnection& connection_;
  std::shared_ptr<CaptureShared> shared_;
  double rate_;
  RingEnd<float> samples_;
  RingEnd<SampleStamp> stamps_;
  ArrivalClock arrivals_;  // the read callback's own
  std::atomic<std::int64_t> lead_ns_{0};
  pa_stream* stream_ = nullptr;
};

}  // namespace lumvik
