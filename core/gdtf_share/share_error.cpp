/*
 * Builds the errors shown to the user from a code, a reason or an HTTP answer. share_error judges
 * status and body, then takes a fixed sentence through share_failure or names the status through
 * share_server_failure. The sentences sit in one table, so a code and its text can't drift apart.
 */
#include "core/gdtf_share/share_error.h"

#include <array>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"

namespace lumvik {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSentences{{
    {share_code::kOffline, "lumvik's GDTF Share server can't be reached."},
    {share_code::kTooBig, "This GDTF file is too big for lumvik."},
    {share_code::kBusy, "Too many requests to GDTF Share at once. Wait a minute, then try again."},
    {share_code::kUnavailable, "GDTF Share can't be reached right now."},
    {share_code::kNotGdtf, "GDTF Share sent a file that isn't a GDTF fixture."},
    {share_code::kNotFound, "This fixture isn't in GDTF Share anymore."},
}};

// Gives nothing unless the body is a JSON object whose "error" is a string, so a proxy's HTML page
// is simply an answer without a word.
std::optional<std::string> error_word(std::string_view body) {
  const auto parsed = parse_json_text(body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  const auto found = json.find("error");
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

ShareError share_failure(std::string_view code) {
  for (const auto& [known, sentence] : kSentences) {
    if (known == code) return ShareError{std::string(code), std::string(sentence)};
  }
  // The server code has no row in the table because its sentence needs a reason. An unlisted code
  // ends up here as well and becomes that reason.
  return share_server_failure(code);
}

ShareError share_server_failure(std::string_view reason) {
  return ShareError{std::string(share_code::kServer),
                    "lumvik's GDTF Share server gave an answer lumvik can't use (" + std::string(reason) + ")."};
}

ShareError share_error(std::uint16_t status, std::string_view body) {
  const auto word = error_word(body);
  if (status == 429) return share_failure(share_code::kBusy);
  if (status == 413) return share_failure(share_code::kTooBig);
  if (status == 503) return share_failure(share_code::kUnavailable);
  // 502 and 404 can also come from something in between, so they count only with the matching
  // word. A 404 without "notFound" becomes the server error "HTTP 404". An absent word equals
  // neither text.
  if (status == 502 && word == "notGdtf") return share_failure(share_code::kNotGdtf);
  if (status == 404 && word == "notFound") return share_failure(share_code::kNotFound);
  return share_server_failure("HTTP " + std::to_string(status));
}

nlohmann::ordered_json share_error_to_json(const ShareError& error) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["code"] = error.code;
  object["message"] = error.message;
  return object;
}

}  // namespace lumvik
