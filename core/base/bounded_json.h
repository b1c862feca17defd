#pragma once
// JSON from outside whose value is bounded while it is read, before it is built: a text
// well within any byte limit can still hold millions of tiny values ("[{},{},...]"), each
// costing a hundred bytes or more once read. The reader counts what the structure of the
// value it builds takes in memory (its texts' bytes are bounded by the text's own length)
// and stops at the bound, so memory stays near the text's length plus the bound.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

// Far above the structure of any request of the pages (a large show's takes a few MB).
inline constexpr std::uint64_t kMaxReadValueBytes = 48 * 1024 * 1024;

// "holds too many values"
std::string too_many_values_text();

// What the structure of the value `text` stands for would take in memory, as the bounded
// reader counts it (each value, container, member and text), without building it; stops
// counting once past `stop_after`. Exact for valid JSON; any count for other text.
std::uint64_t json_value_cost(std::string_view text, std::uint64_t stop_after = UINT64_MAX);

// One JSON value with only white space after it, built only while its cost stays within
// `max_bytes` and its nesting within kMaxJsonDepth. Fails with "holds too many values",
// "nested deeper than 512 levels" or "not valid JSON" (never quoting the text).
Result<nlohmann::json> parse_bounded_json_text(std::string_view text, std::uint64_t max_bytes = kMaxReadValueBytes);
// The same for a text read from a stream as it arrives, never held whole.
Result<nlohmann::json> parse_bounded_json_stream(std::istream& in, std::uint64_t max_bytes = kMaxReadValueBytes);

}  // namespace lumvik
