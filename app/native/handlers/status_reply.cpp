/*
 * Ends a command with its error text or with the whole status, built only after success so it
 * shows the command's effect.
 */
#include "app/native/handlers/status_reply.h"

#include "app/native/status/status_builder.h"

namespace lumvik {

void respond_with_status(Reply& reply, AppState& app, const Result<void>& outcome) {
  if (!outcome) {
    reply.reject_text(outcome.error().message);
    return;
  }
  reply.resolve_json_text(status_to_json(build_status_snapshot(app)));
}

}  // namespace lumvik
