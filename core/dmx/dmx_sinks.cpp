/*
 * Carries frames from the node or the player into the shared store, and registers the pages'
 * channels that the pump later serves.
 */
#include "core/dmx/dmx_sinks.h"

namespace lumvik {

void live_dmx_sink(LiveShared& live, std::uint16_t port_address, std::span<const std::uint8_t> bytes) {
  {
    // The recorder gets the frame even while the store is set to replay and drops it below.
    std::lock_guard lock(live.recording_mutex);
    if (live.recording) live.recording->append_live_frame(port_address, bytes);
  }
  std::lock_guard lock(live.dmx_mutex);
  dmx_store_write(live.dmx, DmxStoreSource::live, port_address, bytes);
}

void replay_dmx_sink(LiveShared& live, std::uint16_t port_address, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(live.dmx_mutex);
  dmx_store_write(live.dmx, DmxStoreSource::replay, port_address, bytes);
}

DmxSink make_live_dmx_sink(std::shared_ptr<LiveShared> live) {
  // The callable shares ownership, so the block lives as long as any copy of the sink.
  return [live = std::move(live)](std::uint16_t port_address, std::span<const std::uint8_t> bytes) {
    live_dmx_sink(*live, port_address, bytes);
  };
}

DmxSink make_replay_dmx_sink(std::shared_ptr<LiveShared> live) {
  return [live = std::move(live)](std::uint16_t port_address, std::span<const std::uint8_t> bytes) {
    replay_dmx_sink(*live, port_address, bytes);
  };
}

void subscribe_dmx(LiveShared& live, const std::string& window, std::shared_ptr<ByteChannel> channel) {
  {
    // Registration comes before the marking: in the other order a pump pass in between could clear
    // the flags before this channel is there to receive the state.
    std::lock_guard lock(live.subscribers_mutex);
    live.subscribers[window] = std::move(channel);
  }
  std::lock_guard lock(live.dmx_mutex);
  mark_all_dirty(live.dmx);
}

}  // namespace lumvik
