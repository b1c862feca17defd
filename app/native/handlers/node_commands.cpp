#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/status_reply.h"
#include "app/native/session/node_session.h"
#include "app/native/state/app_state.h"
#include "core/dmx/dmx_sinks.h"

namespace lumvik {

void register_node_commands(CommandRegistry& registry) {
  // Inline: registers the window's channel and marks every universe for the next pump pass.
  registry.add("subscribe_dmx", [](CommandCall& call) {
    subscribe_dmx(*call.state().live, call.window, call.args.channel("onFrames"));
    call.reply.resolve_null();
  });

  // A node that fails to start shows in the status; the command itself never rejects.
  registry.add("restart_node", [](CommandCall& call) {
    start_node(call.state());
    respond_with_status(call.reply, call.state());
  });
}

}  // namespace lumvik
