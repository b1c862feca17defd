#pragma once
// Fills the registry with every command body built so far; each group adds one line.

#include "app/native/commands/command_registry.h"

namespace lumvik {

void register_all_commands(CommandRegistry& registry);

// The shell's own groups (app/native/commands/).
void register_inline_commands(CommandRegistry& registry);
void register_venue_commands(CommandRegistry& registry);  // soundswitch_venues_saved

}  // namespace lumvik
