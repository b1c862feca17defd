#pragma once
// "lumvik heartbeat": every 600 s hands the activity word to the usage analytics.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace lumvik {

inline constexpr std::chrono::seconds kHeartbeatPeriod{600};

// The body of the heartbeat thread: sleep a period, then one round; forever (until `stop`).
// The first round comes one period after the start.
void heartbeat_loop(const std::function<void()>& round, std::chrono::milliseconds period = kHeartbeatPeriod,
                    std::stop_token stop = {});

// One round's decision: whether the round adds a "heartbeat" usage event.
inline bool heartbeat_adds_event(std::uint32_t flags, bool session_running) {
  return (flags & 0x10100u) != 0 && session_running;
}

}  // namespace lumvik
