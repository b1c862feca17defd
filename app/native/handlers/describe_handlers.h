#pragma once
// Describe: the page's sentence and show summary relayed to the assistant service, which
// answers with a plan (its body registers through register_commands.h). Nothing local changes.

#include <chrono>
#include <cstdint>

#include "core/assistant/assistant_client.h"

namespace lumvik {

inline constexpr std::chrono::seconds kDescribeTimeout{60};
inline constexpr std::uint64_t kDescribeAnswerLimit = 64u * 1024;

// The call describe_plan makes: POST /v1/describe, answered by an object holding "plan".
AssistantCall describe_call();

}  // namespace lumvik
