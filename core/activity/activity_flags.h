#pragma once
// The activity word: a 32-bit summary of what the program is doing, for the usage
// analytics (status tick, heartbeat, exit, usage commands).
//   bits 0-7   the DMX store's source (0 live, 1 replay)
//   bit 8      live DMX is arriving (last live frame under 3 s old)
//   bit 16     a replay is playing
//   bits 24-31 the node start error: 0xFF none, 0x00 address_not_available, 0x01 port_in_use, 0x02 other

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/dmx/live_shared.h"

namespace lumvik {

inline constexpr std::uint32_t kActiveMask = 0x10100;  // live DMX arriving or a replay playing

struct ActivitySources {
  LiveShared* live = nullptr;
  // Under the player-slot lock: whether a loaded player says it is playing (false when none).
  std::function<bool()> replay_playing;
  // Under the node-start-error lock: the error's code, or nothing.
  std::function<std::optional<std::string>()> node_error_code;
};

// Takes one lock at a time: the DMX store, then (only while replaying) the player, then the error.
std::uint32_t activity_flags(const ActivitySources& sources, std::chrono::steady_clock::time_point now);

}  // namespace lumvik
