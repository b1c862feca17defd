#pragma once
// JSON for text whose damage we must notice: a key repeated in one object makes the text
// damaged instead of silently keeping one of the values.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumvik {

// One JSON value, white space allowed after it, key order kept; nothing when the text is
// not JSON or an object repeats a key.
std::optional<nlohmann::ordered_json> parse_json_without_repeated_keys(std::string_view text);

}  // namespace lumvik
