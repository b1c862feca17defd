#pragma once
// Registers the recording and playback command bodies with the dispatcher.

#include "app/native/commands/command_registry.h"

namespace lumvik {

void register_recording_commands(CommandRegistry& registry);

}  // namespace lumvik
