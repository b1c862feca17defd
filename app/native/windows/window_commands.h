#pragma once
// The window commands: get_stage_visible, get_appearance, open_main_window.

#include "app/native/commands/command_registry.h"

namespace lumvik {

void register_window_commands(CommandRegistry& registry);

}  // namespace lumvik
