#pragma once
// JSON from outside, read and written within limits. The reader keeps its own stack, but
// copying, comparing and writing a value recurse once per level of nesting, so a document
// nested deeper than any real one would end the program: such text is refused before it
// becomes a value. A document written pretty-printed gets two spaces per level on every
// line, which grows with the square of its depth: one whose pretty text would be many
// times its compact text is written compact instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

// Far above any real document (a show nests about ten levels).
inline constexpr std::size_t kMaxJsonDepth = 512;
// Pretty text is written while it stays within this many times the compact text.
inline constexpr std::size_t kMaxPrettyGrowth = 8;

// "nested deeper than 512 levels"
std::string too_deep_text();

// Whether the text's arrays and objects nest deeper than `limit` (brackets counted outside
// strings; exact for valid JSON, and stops at the first level past the limit).
bool json_text_nests_deeper_than(std::string_view text, std::size_t limit = kMaxJsonDepth);

// The same for a value already in memory, walked without recursion.
bool json_value_nests_deeper_than(const nlohmann::json& value, std::size_t limit = kMaxJsonDepth);
bool json_value_nests_deeper_than(const nlohmann::ordered_json& value, std::size_t limit = kMaxJsonDepth);

// One JSON value with only white space after it. Fails with "nested deeper than 512
// levels" or "not valid JSON" (never quoting the text).
Result<nlohmann::json> parse_json_text(std::string_view text);
Result<nlohmann::ordered_json> parse_ordered_json_text(std::string_view text);

// The text a document file gets: pretty-printed with a two-space indent, or compact when
// the pretty text would be more than kMaxPrettyGrowth times the compact one. Invalid
// UTF-8 in a text is replaced. Fails with "nested deeper than 512 levels", or with
// "larger than {} bytes" when the compact text passes max_bytes.
Result<std::string> json_document_text(const nlohmann::json& value, std::uint64_t max_bytes);
Result<std::string> json_document_text(const nlohmann::ordered_json& value, std::uint64_t max_bytes);

}  // namespace lumvik
