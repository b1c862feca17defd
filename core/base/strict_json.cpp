/*
 * Parses JSON while a callback watches the keys, because the parsed value alone no longer shows
 * that one was repeated. Depth is checked on the raw text before parsing starts.
 */
#include "core/base/strict_json.h"

#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"

namespace lumvik {

Result<nlohmann::ordered_json> read_json_without_repeated_keys(std::string_view text) {
  if (json_text_nests_deeper_than(text)) return fail(too_deep_text());
  // One set of keys for each object still open, innermost last, so {"a":{"a":1}} passes while
  // {"a":1,"a":2} does not.
  std::vector<std::set<std::string>> open_objects;
  bool repeated = false;
  auto watch = [&](int /*depth*/, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
    using Event = nlohmann::ordered_json::parse_event_t;
    if (event == Event::object_start) {
      open_objects.emplace_back();
    } else if (event == Event::object_end) {
      if (!open_objects.empty()) open_objects.pop_back();
    } else if (event == Event::key && !open_objects.empty()) {
      if (!open_objects.back().insert(parsed.get<std::string>()).second) repeated = true;
    }
    // Returning false would drop the element from the result; a repeat is only noted here and
    // reported once the whole text has parsed.
    return true;
  };
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
  if (value.is_discarded()) return fail("not valid JSON");
  if (repeated) return fail("a key is repeated in one object");
  return value;
}

std::optional<nlohmann::ordered_json> parse_json_without_repeated_keys(std::string_view text) {
  auto value = read_json_without_repeated_keys(text);
  if (!value) return std::nullopt;
  return std::move(*value);
}

}  // namespace lumvik
