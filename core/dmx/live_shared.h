#pragma once
// The block shared by the Art-Net node, the player, the pump and the commands:
// the DMX store, the active-recording slot and the DMX subscribers, each behind its own
// lock. Take one at a time; the live sink releases the recording lock before the store's.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "core/dmx/byte_channel.h"
#include "core/dmx/dmx_store.h"

namespace lumvik {

// The recording in progress as the live sink sees it: it is handed every live frame
// (it skips repeats and swallows write failures itself).
class LiveRecorder {
 public:
  virtual ~LiveRecorder() = default;
  virtual void append_live_frame(std::uint16_t port_address, std::span<const std::uint8_t> bytes) = 0;
};

struct LiveShared {
  std::mutex dmx_mutex;
  DmxStore dmx;

  std::mutex recording_mutex;
  std::unique_ptr<LiveRecorder> recording;  // the active-recording slot

  std::mutex subscribers_mutex;
  std::map<std::string, std::shared_ptr<ByteChannel>> subscribers;  // window label -> channel
};

}  // namespace lumvik
