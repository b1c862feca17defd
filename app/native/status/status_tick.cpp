#include "app/native/status/status_tick.h"

#include "app/native/session/reports_session.h"
#include "app/native/state/app_state.h"
#include "app/native/status/status_builder.h"

namespace lumvik {

void mark_seen_live(AppState& app) {
  auto preferences = app.preferences.lock();
  if (preferences->seen_live) return;
  preferences->seen_live = true;
  (void)save_preferences(*preferences, app.paths.preferences);  // the next start reads the old value
}

void send_status(AppState& app, ShellPort& shell) {
  shell.emit_all(kStatusEvent, status_to_json(build_status_snapshot(app)));
}

PumpHooks status_pump_hooks(AppState& app, ShellPort& shell) {
  PumpHooks hooks;
  hooks.mark_seen_live = [&app] { mark_seen_live(app); };
  hooks.status_tick = [&app, &shell] {
    analytics_status_tick(app);  // in memory; its posts go out on threads of their own
    send_status(app, shell);
  };
  return hooks;
}

}  // namespace lumvik
