#include "app/native/status/status_tick.h"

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

}  // namespace lumvik
