/*
 * Sends one request to the assistant service and sorts the outcome into a usable answer or a
 * RelayError. The address is resolved first, then the request is wrapped and posted, and the
 * status decides how the body is read: a 2xx body must be an object holding the expected key,
 * while any other status goes through the error reader. That reader copies just the checked
 * fields, so an odd error body still yields a well-formed error.
 */
#include "core/assistant/assistant_client.h"

#include "core/base/json_limits.h"
#include "core/base/version.h"

#include <nlohmann/json.hpp>

namespace lumvik {
namespace {


RelayError offline() {
  return RelayError{std::string(relay_code::kOffline), "lumvik's server can't be reached.", std::nullopt};
}

RelayError server_problem() {
  return RelayError{std::string(relay_code::kServer),
                    "lumvik's server had a problem. Try again in a few minutes.", std::nullopt};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// YYYY-MM-DD with a month of 1 to 12 and a day of 1 to 31.
bool is_date_text(std::string_view text) {
  // The length is tested first, which keeps the fixed positions read below in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_digit(text[i])) return false;
  }
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

HttpsSettings assistant_https_settings(std::string ca_file) { return program_https_settings(std::move(ca_file)); }

RelayError relay_error_of_answer(std::string_view body, std::string_view unnamed_code) {
  // This default, with an empty message, is what each early return below hands back.
  RelayError error{std::string(unnamed_code), "", std::nullopt};
  const auto parsed = parse_json_text(body);
  if (!parsed || !parsed->is_object()) return error;
  const nlohmann::json& answer = *parsed;
  const nlohmann::json* object = &answer;
  // A nested "error" object takes precedence; otherwise the fields are looked up in the answer
  // itself. The pointer stays valid because `parsed` lives until the return.
  if (auto nested = answer.find("error"); nested != answer.end() && nested->is_object()) object = &*nested;

  // Without a usable code the message is dropped too: {"message": "x"} yields the unnamed code and
  // no text.
  auto code = object->find("code");
  if (code == object->end() || !code->is_string() || code->get_ref<const std::string&>().empty()) return error;
  error.code = code->get<std::string>();
  if (auto message = object->find("message"); message != object->end() && message->is_string()) {
    error.message = message->get<std::string>();
  }
  if (error.code == relay_code::kQuota) {
    // A malformed date leaves `resets` empty but keeps the quota code and message.
    if (auto resets = object->find("resets"); resets != object->end() && resets->is_string() &&
                                              is_date_text(resets->get_ref<const std::string&>())) {
      error.resets = resets->get<std::string>();
    }
  }
  return error;
}

std::expected<std::string, RelayError> relay_to_assistant(const AssistantConfig& config, const AssistantCall& call,
                                                   const nlohmann::json& request) {
  if (config.base_url.empty()) return std::unexpected(offline());
  auto base = normalise_base_url(config.base_url);
  // A base address or path that cannot be resolved is reported as offline before anything is sent.
  auto url = base ? resolve_below(*base, call.path) : std::nullopt;
  if (!url) return std::unexpected(offline());

  nlohmann::json body = nlohmann::json::object();
  body["appVersion"] = std::string(kAppVersion);
  body["request"] = request;
  HttpsRequest exchange;
  exchange.url = std::move(*url);
  exchange.method = "POST";
  exchange.headers = {"Content-Type: application/json", "Accept: application/json"};
  // With the replace handler, invalid UTF-8 in the request becomes U+FFFD; the default handler
  // would throw here.
  exchange.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  exchange.timeout = call.timeout;
  exchange.limit = call.limit;

  auto answer = https_exchange(config.https, exchange);
  if (!answer) {
    // An answer too big is refused whole, never cut and read.
    if (answer.error() == HttpsFailure::Unreachable) return std::unexpected(offline());
    return std::unexpected(server_problem());
  }
  if (answer->status < 200 || answer->status > 299) return std::unexpected(relay_error_of_answer(answer->body, call.unnamed_error_code));
  const auto parsed = parse_json_text(answer->body);
  // Tests that the key is present, not what its value is.
  if (!parsed || !parsed->is_object() || !parsed->contains(call.answer_key)) return std::unexpected(server_problem());
  // Returns the received text and not a new dump of `parsed`, so key order and number formatting
  // stay as sent.
  return std::move(answer->body);
}

}  // namespace lumvik
