/*
 * Moves changed universes from the store to every subscribed page and publishes the status at
 * intervals, both from one loop that runs until stopped.
 */
#include "core/dmx/pump.h"

#include <thread>
#include <utility>
#include <vector>

#include "core/dmx/dmx_message.h"

namespace lumvik {

std::size_t pump_send_dirty(LiveShared& live) {
  std::vector<DirtyUniverse> dirty;
  {
    // The store's lock ends with this block, so encoding and sending do not hold up the sinks.
    std::lock_guard lock(live.dmx_mutex);
    dirty = take_dirty_universes(live.dmx);
  }
  if (dirty.empty()) return 0;
  const std::vector<std::uint8_t> message = encode_dmx_message(dirty);

  std::lock_guard lock(live.subscribers_mutex);
  for (auto it = live.subscribers.begin(); it != live.subscribers.end();) {
    // An empty or failed channel is dropped while the others still get the message.
    if (it->second && it->second->send(message)) {
      ++it;
    } else {
      it = live.subscribers.erase(it);
    }
  }
  return message.size();
}

void pump_status_tick(LiveShared& live, const PumpHooks& hooks, std::chrono::steady_clock::time_point now,
                      std::chrono::steady_clock::time_point& last_tick) {
  // A time before the last tick is turned away as well.
  if (now < last_tick || now - last_tick < kStatusTickInterval) return;
  last_tick = now;
  bool seen_live = false;
  {
    std::lock_guard lock(live.dmx_mutex);
    seen_live = has_live_dmx(live.dmx);
  }
  // Runs before the status hook, and without the store's lock, so a hook may take it.
  if (seen_live && hooks.mark_seen_live) hooks.mark_seen_live();
  if (hooks.status_tick) hooks.status_tick();
}

void pump_loop(std::shared_ptr<LiveShared> live, PumpHooks hooks, std::stop_token stop) {
  // One second in the past, so that the first pass publishes the status.
  auto last_tick = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  while (!stop.stop_requested()) {
    // A stop request does not interrupt the sleep; the pass under way is still finished.
    std::this_thread::sleep_for(kPumpSleep);  // resumes after a signal for the time left
    pump_send_dirty(*live);
    pump_status_tick(*live, hooks, std::chrono::steady_clock::now(), last_tick);
  }
}

}  // namespace lumvik
