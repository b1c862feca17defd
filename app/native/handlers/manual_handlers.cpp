/*
 * Defines the assistant call behind read_manual and registers it through the shared relay.
 */
#include "app/native/handlers/manual_handlers.h"

#include "app/native/handlers/assistant_relay_command.h"
#include "app/native/handlers/register_commands.h"

namespace lumvik {

// Allows 130 seconds and an answer of up to 512 * 1024 = 524288.
AssistantCall manual_call() {
  return AssistantCall{"/v1/manual", kManualTimeout, kManualAnswerLimit, "fixture", relay_code::kNoFixture};
}

void register_manual_commands(CommandRegistry& registry) { add_assistant_relay(registry, "read_manual", manual_call()); }

}  // namespace lumvik
