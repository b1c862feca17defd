#pragma once
// What the pump's status tick (about every 500 ms) does on the shell's side: note the first
// live DMX in the preferences, then send the snapshot to every window.

#include "app/native/shell/shell_port.h"
#include "core/dmx/pump.h"

namespace lumvik {

struct AppState;

inline constexpr std::string_view kStatusEvent = "lumvik://status";

// Sets `seenLive` once and saves; a failed save is ignored and `seenLive` stays true in memory.
void mark_seen_live(AppState& app);

// Builds the snapshot and sends it as lumvik://status to every window.
void send_status(AppState& app, ShellPort& shell);

// The pump's hooks for the status tick (both outlive the pump: they are the program's).
PumpHooks status_pump_hooks(AppState& app, ShellPort& shell);

}  // namespace lumvik
