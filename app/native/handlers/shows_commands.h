#pragma once
// Registers the show commands and the user fixture / fixture file commands.

namespace lumvik {

class CommandRegistry;

void register_show_commands(CommandRegistry& registry);
void register_fixture_commands(CommandRegistry& registry);

}  // namespace lumvik
