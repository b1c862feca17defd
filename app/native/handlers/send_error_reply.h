#pragma once
// A send error as the SoundSwitch commands reject with it: {kind: its code, message}.

#include "app/native/commands/reply.h"
#include "soundswitch-send/errors/send_error.h"

namespace lumvik {

CommandError send_error_to_command_error(SendError error);

}  // namespace lumvik
