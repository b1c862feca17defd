/*
 * Defines the assistant call behind describe_plan and registers it through the shared relay.
 */
#include "app/native/handlers/describe_handlers.h"

#include "app/native/handlers/assistant_relay_command.h"
#include "app/native/handlers/register_commands.h"

namespace lumvik {

// Allows 60 seconds and an answer of up to 64 * 1024 = 65536.
AssistantCall describe_call() {
  return AssistantCall{"/v1/describe", kDescribeTimeout, kDescribeAnswerLimit, "plan", relay_code::kNoPlan};
}

void register_describe_commands(CommandRegistry& registry) { add_assistant_relay(registry, "describe_plan", describe_call()); }

}  // namespace lumvik
