#pragma once
// subscribe_dmx: a window's page hands in the byte channel that receives every DMX channel
// message from the next pump pass on.

#include <memory>
#include <string>

#include "core/dmx/live_shared.h"

namespace lumvik {

// One channel per window: a new one replaces (and releases) the window's earlier channel.
// Every known universe is marked dirty, so the next pass sends the whole current state.
void subscribe_dmx(LiveShared& live, const std::string& window, std::shared_ptr<ByteChannel> channel);

}  // namespace lumvik
