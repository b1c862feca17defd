#include "core/base/strict_json.h"

#include <set>
#include <string>
#include <vector>

namespace lumvik {

std::optional<nlohmann::ordered_json> parse_json_without_repeated_keys(std::string_view text) {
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
    return true;
  };
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
  if (value.is_discarded() || repeated) return std::nullopt;
  return value;
}

}  // namespace lumvik
