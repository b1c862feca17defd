#pragma once
// Builds the status snapshot from the application state (it takes the locks it needs itself)
// and answers the commands whose reply is the whole status.

#include <chrono>

#include "app/native/commands/reply.h"
#include "app/native/status/status_snapshot.h"
#include "core/base/error.h"

namespace lumvik {

struct AppState;

StatusSnapshot build_status_snapshot(AppState& app,
                                     std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// The reply of every command whose answer is the status: the error text, or a fresh snapshot.
void respond_with_status(Reply& reply, AppState& app, const Result<void>& outcome = {});

}  // namespace lumvik
