/*
 * Runs preference edits one after another: a single lock covers the copy, the edit, the save and
 * the replacement, so no edit starts from outdated values.
 */
#include "app/native/handlers/preference_change.h"

#include "app/native/state/app_state.h"

namespace lumvik {

Result<void> change_preferences(AppState& app, const std::function<Result<bool>(Preferences&)>& change) {
  auto preferences = app.preferences.lock();  // held across the save: writes never overlap
  Preferences copy = *preferences;
  LUMVIK_TRY(changed, change(copy));
  // An edit without effect counts as success, so callers answer as usual.
  if (!changed) return {};
  LUMVIK_TRY_VOID(save_preferences(copy, app.paths.preferences));
  *preferences = std::move(copy);
  return {};
}

}  // namespace lumvik
