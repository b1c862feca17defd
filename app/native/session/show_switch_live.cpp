#include "app/native/session/show_switch_live.h"

#include "app/native/state/app_state.h"

namespace lumvik {

// The live members (recording slot, player, DMX store, node) join AppState with the live
// DMX and recording work; until then there is nothing to hold, stop or reset.
std::unique_lock<std::mutex> AppShowSwitchLive::lock_recording_slot() {
  return std::unique_lock<std::mutex>(no_recording_slot_);
}

bool AppShowSwitchLive::recording_active() { return false; }

void AppShowSwitchLive::stop_replay() {}

void AppShowSwitchLive::reset_dmx_to_live() {}

void AppShowSwitchLive::restart_node() {}

}  // namespace lumvik
