#pragma once
// "lumvik pump": every 16 ms sends the changed universes to every subscribed page as one
// DMX channel message, and at most every 500 ms runs the status tick.

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "core/dmx/live_shared.h"

namespace lumvik {

inline constexpr std::chrono::milliseconds kPumpSleep{16};
inline constexpr std::chrono::milliseconds kStatusTickInterval{500};

// What the application wires into the pump's status tick.
struct PumpHooks {
  std::function<void()> mark_seen_live;  // called on a tick while live DMX has been accepted
  std::function<void()> status_tick;     // activity, analytics, then build and send the status
};

// Steps 3 and 4 of a pass: takes the dirty universes and sends one message to every
// subscriber in label order, dropping those whose send fails. Returns the message size
// (0 when nothing changed).
std::size_t pump_send_dirty(LiveShared& live);

// One status tick when at least 500 ms passed since `last_tick` (updated then).
void pump_status_tick(LiveShared& live, const PumpHooks& hooks, std::chrono::steady_clock::time_point now,
                      std::chrono::steady_clock::time_point& last_tick);

// The pump's body: sleeps 16 ms, sends, ticks; until `stop` is requested (never, in the program).
void pump_loop(std::shared_ptr<LiveShared> live, PumpHooks hooks, std::stop_token stop = {});

}  // namespace lumvik
