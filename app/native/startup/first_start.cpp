/*
 * When the shows store reports a first show, opens the guide in a copy of the preferences, which
 * replaces the shared ones only once saved.
 */
#include "app/native/startup/first_start.h"

#include "app/native/state/app_state.h"

namespace lumvik {

void open_guide_on_first_start(AppState& state) {
  if (!state.shows_store.lock()->first_show) return;
  auto preferences = state.preferences.lock();
  Preferences changed = *preferences;
  auto opened = apply_guide_change(changed.guide, "open", std::nullopt);
  if (!opened || !*opened) return;
  if (save_preferences(changed, state.paths.preferences)) *preferences = std::move(changed);
}

}  // namespace lumvik
