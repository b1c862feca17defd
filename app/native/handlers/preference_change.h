#pragma once
// A preference change by command: applied to a copy under the preferences lock, the copy
// saved, and only a successful save replaces the preferences in memory.

#include <functional>

#include "core/base/error.h"
#include "core/prefs/preferences.h"

namespace lumvik {

struct AppState;

// `change` edits the copy and says whether it changed anything (nothing is written then),
// or fails (nothing is written either). Fails with the change's or the save's error text.
Result<void> change_preferences(AppState& app, const std::function<Result<bool>(Preferences&)>& change);

}  // namespace lumvik
