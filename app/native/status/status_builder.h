#pragma once
// Builds the status snapshot from the application state; it takes the locks it needs itself.

#include <chrono>

#include "app/native/status/status_snapshot.h"

namespace lumvik {

struct AppState;

StatusSnapshot build_status_snapshot(AppState& app,
                                     std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

}  // namespace lumvik
