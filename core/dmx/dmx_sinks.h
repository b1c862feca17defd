#pragma once
// The two kinds of DmxSink: the live one (node threads; records, then writes live) and
// the replay one (the player; writes replay, never records).

#include <cstdint>
#include <memory>
#include <span>

#include "core/dmx/dmx_sink.h"
#include "core/dmx/live_shared.h"

namespace lumvik {

void live_dmx_sink(LiveShared& live, std::uint16_t port_address, std::span<const std::uint8_t> bytes);
void replay_dmx_sink(LiveShared& live, std::uint16_t port_address, std::span<const std::uint8_t> bytes);

DmxSink make_live_dmx_sink(std::shared_ptr<LiveShared> live);
DmxSink make_replay_dmx_sink(std::shared_ptr<LiveShared> live);

// subscribe_dmx's body: registers the window's channel (replacing its earlier one), then
// marks every universe dirty so the next pump pass sends the whole state.
void subscribe_dmx(LiveShared& live, const std::string& window, std::shared_ptr<ByteChannel> channel);

}  // namespace lumvik
