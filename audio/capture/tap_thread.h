#pragma once
// The thread "lumvik music tap": every 250 ms it asks the PulseAudio server which source
// to record (the monitor of the default sink, or the source LUMVIK_MUSIC_SOURCE names) and
// whether it plays, and makes a new record stream when the source or the server changed,
// announcing each stream to the writer. A failed attempt is retried 2 s later.

#include <memory>
#include <optional>
#include <string>

#include "audio/capture/capture_types.h"
#include "audio/capture/tap_channel.h"

namespace lumvik {

struct TapThreadInputs {
  std::shared_ptr<CaptureShared> shared;
  std::shared_ptr<TapChannel> channel;
  std::optional<std::string> named_source;  // LUMVIK_MUSIC_SOURCE, when set
};

// The thread body; returns once stop_tap is set, its stream stopped.
void run_tap_thread(TapThreadInputs inputs);

}  // namespace lumvik
