#pragma once
// The assistant service's relay: the page's request goes out as {"appVersion", "request"}
// in one POST, bounded in time and size; a usable answer comes back as the service gave it.
// Read a manual (/v1/manual) and Describe (/v1/describe) both go through here.

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/assistant/relay_error.h"
#include "core/https/https_client.h"

namespace lumvik {

struct AssistantConfig {
  std::string base_url;  // empty: the service is off and every relay fails `offline`
  HttpsSettings https;
};

struct AssistantCall {
  std::string path;  // "/v1/manual"
  std::chrono::milliseconds timeout{30'000};
  std::uint64_t limit = 0;
  // The key a 2xx answer object must hold to be usable ("fixture").
  std::string answer_key;
  // The code of an error answer that names none ("noFixture", "noPlan").
  std::string_view unnamed_error_code = "noFixture";
};

namespace relay_code {
inline constexpr std::string_view kOffline = "offline";
inline constexpr std::string_view kServer = "server";
inline constexpr std::string_view kNoFixture = "noFixture";
inline constexpr std::string_view kNoPlan = "noPlan";
inline constexpr std::string_view kQuota = "quota";
}  // namespace relay_code

// The program's settings for the service: user agent, 10 s to connect, 30 s for the next
// piece of an answer; `ca_file` is for test builds alone.
HttpsSettings assistant_https_settings(std::string ca_file = {});

// The JSON text of the 2xx answer object holding `answer_key`, as the service wrote it, or the failure: `offline` when the service
// cannot be reached, `server` for an answer too big or not of that shape, and for any other
// status the error the answer describes (else the call's `unnamed_error_code`).
std::expected<std::string, RelayError> relay_to_assistant(const AssistantConfig& config, const AssistantCall& call,
                                                             const nlohmann::json& request);

// The error an answer outside 2xx describes: of its error object (the answer itself or its
// "error" object) only a text `code` and `message` and, for `quota`, a YYYY-MM-DD `resets`
// pass; without a text code the error is `unnamed_code`.
RelayError relay_error_of_answer(std::string_view body, std::string_view unnamed_code = relay_code::kNoFixture);

}  // namespace lumvik
