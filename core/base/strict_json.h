#pragma once
// JSON for text whose damage we must notice: a key repeated in one object makes the text
// damaged instead of silently keeping one of the values. Nesting deeper than
// kMaxJsonDepth is refused too (core/base/json_limits.h).

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

// One JSON value, white space allowed after it, key order kept. Fails with "nested deeper
// than 512 levels", "not valid JSON" or "a key is repeated in one object".
Result<nlohmann::ordered_json> read_json_without_repeated_keys(std::string_view text);

// The same without the reason: nothing when the text is damaged.
std::optional<nlohmann::ordered_json> parse_json_without_repeated_keys(std::string_view text);

}  // namespace lumvik
