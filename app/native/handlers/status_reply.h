#pragma once
// The reply of every command whose answer is the whole status.

#include "app/native/commands/reply.h"
#include "core/base/error.h"

namespace lumvik {

struct AppState;

// The outcome's error text, or a fresh status snapshot.
void respond_with_status(Reply& reply, AppState& app, const Result<void>& outcome = {});

}  // namespace lumvik
