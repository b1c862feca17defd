#pragma once
// The checks every send request passes before a send reads the project: each answers
// nothing, or the short text of the first check that fails ("slot", "name", ...), which the
// send reports as an invalid request.

#include <optional>
#include <string>

#include "soundswitch-send/requests/send_requests.h"

namespace lumvik {

std::optional<std::string> validate_look(const LookToSend& look);
std::optional<std::string> validate_autoloop(const AutoloopToSend& loop);

// The checks of one aim: "aim", "a head twice" or "pan or tilt". The look edit runs them on
// the Positions it adds.
std::optional<std::string> check_aim(const AimToSend& aim);

}  // namespace lumvik
