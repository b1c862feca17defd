#pragma once
// A send error as the SoundSwitch commands reject with it: {kind: its code, message}; and
// the backups root every send command finds first.

#include <filesystem>
#include <functional>

#include "app/native/commands/command_registry.h"
#include "app/native/commands/reply.h"
#include "soundswitch-send/errors/send_error.h"

namespace lumvik {

CommandError send_error_to_command_error(SendError error);

// Runs a send command's body with the backups root, `soundswitch-backups` in the application
// data folder. When that folder is unknown, or the body fails with an exception, the call is
// rejected with kind "io".
void run_send_command(CommandCall& call, const std::function<void(const std::filesystem::path& root)>& body);

}  // namespace lumvik
