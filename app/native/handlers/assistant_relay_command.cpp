/*
 * Builds the shared body for commands that hand their work to the assistant service.
 */
#include "app/native/handlers/assistant_relay_command.h"

#include "app/native/state/app_state.h"

namespace lumvik {

void add_assistant_relay(CommandRegistry& registry, std::string_view name, AssistantCall assistant_call) {
  // The call description is captured by value, since the handler stays in the registry after this
  // function has returned.
  registry.add(name, [assistant_call](CommandCall& call) {
    auto answer = relay_to_assistant(call.state().assistant, assistant_call, call.args.json("request"));
    if (!answer) return call.reply.reject(serialize_relay_error(answer.error()));
    // The answer is passed on as JSON text, moved rather than copied.
    call.reply.resolve_json_text(std::move(*answer));
  });
}

}  // namespace lumvik
