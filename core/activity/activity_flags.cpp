/*
 * Packs the DMX store's state, the replay answer and the node error into one word, releasing the
 * store's lock before either callback runs.
 */
#include "core/activity/activity_flags.h"

#include <mutex>

namespace lumvik {

std::uint32_t activity_flags(const ActivitySources& sources, std::chrono::steady_clock::time_point now) {
  std::uint32_t source = 0;
  bool recent = false;
  std::uint32_t replaying = 0;
  if (sources.live != nullptr) {
    std::lock_guard lock(sources.live->dmx_mutex);
    const DmxStore& store = sources.live->dmx;
    source = static_cast<std::uint32_t>(store.source);
    if (store.last_frame) {
      recent = *store.last_frame > now || now - *store.last_frame < std::chrono::seconds(3);
      // Stays 0 while the store has no last frame, so source 1 alone never gets the replay
      // callback asked.
      replaying = source;
    }
  }

  const bool playing = replaying == 1 && sources.replay_playing && sources.replay_playing();

  std::uint32_t error = 0xFF;
  if (sources.node_error_code) {
    if (const auto code = sources.node_error_code()) {
      if (*code == "port_in_use") {
        error = 0x01;
      } else if (*code == "address_not_available") {
        error = 0x00;
      } else {
        error = 0x02;
      }
    }
  }

  // Recent frames at source 0 with no error give 0xFF000100; at source 1 a recent frame leaves bit
  // 8 clear.
  return source | (static_cast<std::uint32_t>(playing) << 16) | (error << 24) |
         ((source == 0 && recent) ? 0x100u : 0u);
}

}  // namespace lumvik
