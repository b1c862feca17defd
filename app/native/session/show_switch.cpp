/*
 * Refuses or carries out a change of active show, writing the index before touching replay or DMX,
 * so a failed step leaves the live side as it was.
 */
#include "app/native/session/show_switch.h"

#include "app/native/state/app_state.h"

namespace lumvik {

Result<void> ensure_not_recording(ShowSwitchLive& live) {
  auto slot = live.lock_recording_slot();
  if (live.recording_active()) return fail(std::string(kStopRecordingToSwitchText));
  return {};
}

Result<void> switch_active_show(AppState& state, ShowSwitchLive& live, std::string_view id) {
  // Lock order: recording slot -> shows store -> player slot; DMX store after the recording slot.
  auto slot = live.lock_recording_slot();
  if (live.recording_active()) return fail(std::string(kStopRecordingToSwitchText));
  {
    auto store = state.shows_store.lock();
    if (!store->index.lists(id)) return fail(no_show_text(id));
    // Edited as a copy: if the write fails, the store still names the old show.
    ShowsIndex index = store->index;
    index.active = std::string(id);
    LUMVIK_TRY_VOID(write_shows_index(*store, index));
  }
  live.stop_replay();
  slot.unlock();
  live.reset_dmx_to_live();
  return {};
}

}  // namespace lumvik
