/*
 * Builds the JSON events for two kinds of report: an error in the user interface and a problem
 * described by the user. Both get a new id and a UTC timestamp, and a "kind" tag tells them apart.
 * Interface texts are cut to a length first and scrubbed after; a user's description is meant to
 * pass problem_description before its event is built.
 */
#include "core/reports/report_events.h"

#include "core/base/utf8_text.h"
#include "core/crash/scrub.h"
#include "core/reports/ui_stack.h"

#include <nlohmann/json.hpp>

namespace lumvik {

// Steps over whole characters and cuts at a character's end: 2 characters of "héllo" are 3 bytes.
// A text shorter than count comes back whole.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t kept = 0; kept < count && at < text.size(); ++kept) at += decode_utf8_step(text, at).length;
  return std::string(text.substr(0, at));
}

ReportEvent build_ui_error_event(std::string_view message, std::string_view stack, std::string_view component_stack,
                                 WallTime now) {
  const std::string cut_message = scrub_report_text(first_characters(message, kMaxUiErrorCharacters));
  // Not scrubbed yet, because it is used twice: parsed into frames, then scrubbed for "extra".
  const std::string cut_stack = first_characters(stack, kMaxUiErrorCharacters);
  const std::string cut_components = first_characters(component_stack, kMaxUiErrorCharacters);

  nlohmann::json exception = {{"type", "Error"}, {"value", cut_message}};
  nlohmann::json frames = parse_ui_stack(cut_stack);
  // When no frame could be parsed the key is left out, not sent as an empty list.
  if (!frames.empty()) exception["stacktrace"] = {{"frames", std::move(frames)}};
  nlohmann::json extra = {{"stack", scrub_report_text(cut_stack)}};
  if (!trim_unicode_white_space(cut_components).empty()) extra["componentStack"] = scrub_report_text(cut_components);
  return {{"event_id", new_event_id()},
          {"timestamp", rfc3339_utc(now)},
          {"level", "error"},
          {"platform", "javascript"},
          {"message", cut_message},
          {"exception", {{"values", nlohmann::json::array({std::move(exception)})}}},
          {"tags", {{"kind", "ui_error"}}},
          {"extra", std::move(extra)}};
}

std::optional<std::string> problem_description(std::string_view description) {
  const std::string_view trimmed = trim_unicode_white_space(description);
  // The limit counts decoded characters after trimming, so outer white space costs nothing. A text
  // over it is refused, not shortened.
  if (trimmed.empty() || decode_utf8_lossy(trimmed).size() > kMaxProblemCharacters) return std::nullopt;
  return std::string(trimmed);
}

ReportEvent build_problem_report_event(const std::string& description, const std::optional<std::string>& email,
                                       const std::string& diagnostics, const std::string& release, WallTime now) {
  ReportEvent event = {{"event_id", new_event_id()},
                       {"timestamp", rfc3339_utc(now)},
                       {"level", "info"},
                       {"message", description},
                       {"release", release},
                       {"tags", {{"kind", "user_report"}}},
                       {"extra", {{"diagnostics", diagnostics}}}};
  // An email of white space only counts as none, and the event then has no "user" key.
  if (email) {
    const std::string_view address = trim_unicode_white_space(*email);
    if (!address.empty()) event["user"] = {{"email", std::string(address)}};
  }
  return event;
}

}  // namespace lumvik
