#pragma once
// A command whose body relays the page's `request` argument to the assistant service
// (read_manual, describe_plan): the service's answer object resolves it, a RelayError rejects it.

#include <string_view>

#include "app/native/commands/command_registry.h"
#include "core/assistant/assistant_client.h"

namespace lumvik {

void add_assistant_relay(CommandRegistry& registry, std::string_view name, AssistantCall assistant_call);

}  // namespace lumvik
