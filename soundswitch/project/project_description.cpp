#include "soundswitch/project/project_description.h"

#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"

namespace lumvik {
namespace {

using nlohmann::json;

constexpr std::uint64_t kBelow = 1ull << 32;

// A number written as a plain non-negative integer below 2^32 (the parser keeps an integer
// written with a fraction or an exponent as a float, and a negative one as signed).
std::optional<std::uint32_t> plain_u32(const json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n < kBelow) return static_cast<std::uint32_t>(n);
    return std::nullopt;
  }
  if (value.is_number_integer() && value.get<std::int64_t>() == 0) return 0;  // "-0"
  return std::nullopt;
}

std::optional<std::uint32_t> member_u32(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return plain_u32(*found);
}

}  // namespace

ProjectDescription read_project_description(std::string_view text) {
  ProjectDescription description;
  // nlohmann accepts white space (space, tab, line feed, carriage return) after the value, nothing else.
  // A document nested past any real one would recurse once per level when used: not a project.
  if (json_text_nests_deeper_than(text)) return description;
  const json value = json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return description;
  if (const auto id = value.find("id"); id != value.end() && id->is_string()) description.id = id->get<std::string>();
  const auto version = value.find("version");
  if (version == value.end() || !version->is_object()) return description;
  const auto major = member_u32(*version, "major");
  const auto minor = member_u32(*version, "minor");
  if (!major || !minor) return description;
  description.version = SoundSwitchVersion{*major, *minor, member_u32(*version, "hotfix").value_or(0),
                                           member_u32(*version, "build").value_or(0)};
  return description;
}

}  // namespace lumvik
