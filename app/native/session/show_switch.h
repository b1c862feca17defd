#pragma once
// Changing the active show under the system's lock order: active-recording slot, then the
// shows store, then the player slot; the DMX store only after the recording slot is free.

#include <string_view>

#include "app/native/session/show_switch_live.h"
#include "core/base/error.h"

namespace lumvik {

struct AppState;

inline constexpr std::string_view kStopRecordingToSwitchText = "Stop recording before changing shows.";

// The early refusal: fails while a recording runs (the check is not held).
Result<void> ensure_not_recording(ShowSwitchLive& live);

// Makes a listed show active (index written, showsRev raised), stops a replay and empties
// the DMX store on its live source. Refused while recording and for an unlisted id.
Result<void> switch_active_show(AppState& state, ShowSwitchLive& live, std::string_view id);

}  // namespace lumvik
