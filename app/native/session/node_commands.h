#pragma once
// The live-DMX commands: subscribe_dmx (inline) and restart_node.

#include "app/native/commands/command_registry.h"

namespace lumvik {

void register_node_commands(CommandRegistry& registry);

}  // namespace lumvik
