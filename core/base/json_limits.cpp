/*
 * Keeps JSON nesting within a limit both when reading and when writing. Reading scans the brackets
 * of the raw text before the parser builds a value; writing checks the value's depth before
 * dump(), which recurses into it. The json and ordered_json overloads share the same templates, so
 * both kinds follow the same rules.
 */
#include "core/base/json_limits.h"

#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

// The outermost container is level 1, so a limit of 1 accepts [1] and refuses [[1]].
template <typename Json>
bool value_nests_deeper_than(const Json& value, std::size_t limit) {
  // (container, its depth); scalars never count as a level.
  std::vector<std::pair<const Json*, std::size_t>> open;
  if (value.is_structured()) open.emplace_back(&value, 1);
  while (!open.empty()) {
    // Copied rather than referenced, because pop_back() and the later emplace_back() calls would
    // leave a reference into the vector dangling.
    const auto [container, depth] = open.back();
    open.pop_back();
    if (depth > limit) return true;
    for (const Json& member : *container) {
      if (member.is_structured()) open.emplace_back(&member, depth + 1);
    }
  }
  return false;
}

template <typename Json>
Result<Json> parse_within_depth(std::string_view text) {
  if (json_text_nests_deeper_than(text)) return fail(too_deep_text());
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return fail("not valid JSON");
  return value;
}

// What pretty-printing adds to the compact text: for each non-empty container at depth d
// (the root at 0) holding n members, a line break after its opening bracket, each member
// on a line of its own indented by 2(d+1), the closing bracket indented by 2d, and for
// objects one space after each colon. Walked without recursion.
template <typename Json>
std::uint64_t pretty_growth(const Json& value) {
  std::uint64_t growth = 0;
  std::vector<std::pair<const Json*, std::uint64_t>> open;
  if (value.is_structured()) open.emplace_back(&value, 0);
  while (!open.empty()) {
    const auto [container, depth] = open.back();
    open.pop_back();
    const std::uint64_t members = container->size();
    if (members == 0) continue;
    // For {"a":[1,2]}, 11 bytes compact, the object adds 1 + 3 + 0 and one colon space, the array
    // 1 + 2 * 5 + 2: 18 more, so 29 bytes pretty.
    growth += 1 + members * (2 * (depth + 1) + 1) + 2 * depth;
    if (container->is_object()) growth += members;
    for (const Json& member : *container) {
      if (member.is_structured()) open.emplace_back(&member, depth + 1);
    }
  }
  return growth;
}

template <typename Json>
Result<std::string> document_text(const Json& value, std::uint64_t max_bytes) {
  if (value_nests_deeper_than(value, kMaxJsonDepth)) return fail(too_deep_text());
  std::string compact = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The limit is held against the compact text alone; pretty text returned below may be up to
  // kMaxPrettyGrowth times as long.
  if (compact.size() > max_bytes) return fail("larger than " + std::to_string(max_bytes) + " bytes");
  if (compact.size() + pretty_growth(value) > kMaxPrettyGrowth * compact.size()) return compact;
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string too_deep_text() { return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

// Brackets inside strings are skipped, and a backslash shields the character after it, so an
// escaped quote does not end the string: ["\"["] has depth 1.
bool json_text_nests_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closing bracket with nothing open is ignored, since decrementing from zero would wrap
      // the unsigned count to a huge number.
      --depth;
    }
  }
  return false;
}

bool json_value_nests_deeper_than(const nlohmann::json& value, std::size_t limit) {
  return value_nests_deeper_than(value, limit);
}

bool json_value_nests_deeper_than(const nlohmann::ordered_json& value, std::size_t limit) {
  return value_nests_deeper_than(value, limit);
}

Result<nlohmann::json> parse_json_text(std::string_view text) { return parse_within_depth<nlohmann::json>(text); }

Result<nlohmann::ordered_json> parse_ordered_json_text(std::string_view text) {
  return parse_within_depth<nlohmann::ordered_json>(text);
}

Result<std::string> json_document_text(const nlohmann::json& value, std::uint64_t max_bytes) {
  return document_text(value, max_bytes);
}

Result<std::string> json_document_text(const nlohmann::ordered_json& value, std::uint64_t max_bytes) {
  return document_text(value, max_bytes);
}

}  // namespace lumvik
