#include "app/native/handlers/manual_handlers.h"

#include "app/native/handlers/register_commands.h"

#include "app/native/state/app_state.h"

namespace lumvik {

AssistantCall manual_call() { return AssistantCall{"/v1/manual", kManualTimeout, kManualAnswerLimit, "fixture"}; }

void register_manual_commands(CommandRegistry& registry) {
  registry.add("read_manual", [](CommandCall& call) {
    auto answer = relay_to_assistant(call.state().assistant, manual_call(), call.args.json("request"));
    if (!answer) return call.reply.reject(serialize_relay_error(answer.error()));
    call.reply.resolve_json_text(std::move(*answer));
  });
}

}  // namespace lumvik
