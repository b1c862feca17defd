#pragma once
// Read a manual: the page's request relayed to the assistant service (its body registers
// through register_commands.h).

#include <chrono>
#include <cstdint>

#include "core/assistant/assistant_client.h"

namespace lumvik {

inline constexpr std::chrono::seconds kManualTimeout{130};
inline constexpr std::uint64_t kManualAnswerLimit = 512u * 1024;

// The call read_manual makes: POST /v1/manual, answered by an object holding "fixture".
AssistantCall manual_call();

}  // namespace lumvik
