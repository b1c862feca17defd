#pragma once
// The recording in progress as it sits in LiveShared's active-recording slot: the live
// sink hands it every live frame, and it applies the live-append rule with the time of
// arrival.

#include <chrono>
#include <memory>
#include <optional>

#include "core/dmx/live_shared.h"
#include "core/recording/active_recording.h"

namespace lumvik {

class LiveRecording final : public LiveRecorder {
 public:
  explicit LiveRecording(ActiveRecording recording) : recording_(std::move(recording)) {}

  void append_live_frame(std::uint16_t port_address, std::span<const std::uint8_t> bytes) override {
    lumvik::append_live_frame(recording_, std::chrono::steady_clock::now(), port_address, bytes);
  }

  ActiveRecording& recording() { return recording_; }
  const ActiveRecording& recording() const { return recording_; }
  ActiveRecording take() && { return std::move(recording_); }

 private:
  ActiveRecording recording_;
};

// The recording in a slot, when it is one of ours (the slot holds nothing else).
inline LiveRecording* live_recording_in(const std::unique_ptr<LiveRecorder>& slot) {
  return dynamic_cast<LiveRecording*>(slot.get());
}

}  // namespace lumvik
