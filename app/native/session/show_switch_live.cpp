/*
 * Carries out the live-side steps of a show switch on the program's own state, each under the lock
 * of the part it touches.
 */
#include "app/native/session/show_switch_live.h"

#include <memory>

#include "app/native/session/node_session.h"
#include "app/native/state/app_state.h"
#include "core/artnet/node_slots.h"
#include "core/dmx/dmx_store.h"

namespace lumvik {

std::unique_lock<std::mutex> AppShowSwitchLive::lock_recording_slot() {
  return std::unique_lock<std::mutex>(state_.live->recording_mutex);
}

// Reads the slot without locking, so the caller must still hold the lock from lock_recording_slot.
bool AppShowSwitchLive::recording_active() { return state_.live->recording != nullptr; }

void AppShowSwitchLive::stop_replay() {
  // Stopped while the slot is locked: a play_recording in between cannot slip a new one in.
  auto slot = state_.player.lock();
  // Moving the pointer out empties the slot, and the player is destroyed on return.
  std::unique_ptr<Player> taken = std::move(*slot);
  if (taken) taken->stop();
}

void AppShowSwitchLive::reset_dmx_to_live() {
  std::lock_guard lock(state_.live->dmx_mutex);
  reset_dmx_store(state_.live->dmx, DmxStoreSource::live);
}

void AppShowSwitchLive::restart_node() {
  if (node_options_) {
    lumvik::start_node(state_.node, state_.node_error, state_.live, *node_options_);
  } else {
    start_node(state_);
  }
}

}  // namespace lumvik
