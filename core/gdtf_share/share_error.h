#pragma once
// ShareError: how every GDTF Share operation fails toward the page, a short code and a
// sentence for the user. The commands reject with {"code", "message"} and nothing else.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvik {

struct ShareError {
  std::string code;
  std::string message;

  bool operator==(const ShareError&) const = default;
};

namespace share_code {
inline constexpr std::string_view kOffline = "offline";
inline constexpr std::string_view kServer = "server";
inline constexpr std::string_view kTooBig = "tooBig";
inline constexpr std::string_view kBusy = "busy";
inline constexpr std::string_view kUnavailable = "unavailable";
inline constexpr std::string_view kNotGdtf = "notGdtf";
inline constexpr std::string_view kNotFound = "notFound";
}  // namespace share_code

// The code with its fixed sentence.
ShareError share_failure(std::string_view code);
// `server` with its short reason: "lumvik's GDTF Share server gave an answer lumvik can't use ({})."
ShareError share_server_failure(std::string_view reason);

// The failure of an answer whose status the caller does not accept, judged by the status and
// the text of the body's "error" key (a body that is not JSON names no error).
ShareError share_error(std::uint16_t status, std::string_view body);

nlohmann::ordered_json share_error_to_json(const ShareError& error);

}  // namespace lumvik
