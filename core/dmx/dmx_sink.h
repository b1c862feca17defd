#pragma once
// How the node and the player hand over frames: a port address and the channel bytes.
// Copies share whatever the callable holds (the sinks hold a shared LiveShared).

#include <cstdint>
#include <functional>
#include <span>

namespace lumvik {

using DmxSink = std::function<void(std::uint16_t port_address, std::span<const std::uint8_t> bytes)>;

}  // namespace lumvik
