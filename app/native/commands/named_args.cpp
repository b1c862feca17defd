/*
 * Reads the JSON objects of the menu state, usage and usage event arguments into plain structs.
 * Each public reader checks the shape of the value, then fills the struct field by field, passing
 * read_member or read_required the function that reads that field's type. The first error ends the
 * read and goes up to decode_args, which adds the key and command. Menu state and usage fields may
 * be left out, while an event must carry its tag and the fields that belong to it. The command
 * row's byte bound does not cover these kinds, so texts and collections are limited here.
 */
#include "app/native/commands/named_args.h"

#include <array>
#include <nlohmann/json.hpp>
#include "core/base/format_text.h"

#include "app/native/commands/command_table.h"
#include "core/base/json_read.h"

namespace lumvik {
namespace {

using nlohmann::json;

// The member `key` read with `read` into `out`; an absent key leaves `out` at its default.
template <typename T, typename Read>
Result<void> read_member(const json& record, std::string_view key, Read read, T& out) {
  // An absent key counts as success, which is why a caller that needs the field goes through
  // read_required. On a failed read `out` is left untouched.
  const json* member = json_member(record, key);
  if (member == nullptr) return {};
  LUMVIK_TRY(value, read(*member));
  out = std::move(value);
  return {};
}

// Tests for the key first, because read_member alone would pass over a missing one and leave the
// default in place unnoticed.
template <typename T, typename Read>
Result<void> read_required(const json& record, std::string_view key, Read read, T& out) {
  if (json_member(record, key) == nullptr) return fail(format_text("missing field `{}`", key));
  return read_member(record, key, read, out);
}

// Bounds of the texts and collections these arguments hold, like every text argument's.
constexpr std::size_t kMaxEntries = 1024;

bool too_long(std::string_view text) { return text.size() > kDefaultMaxTextBytes; }

// A text measured in place, before it is copied.
Result<std::string> bounded_text(const json& value) {
  // get_ref looks at the stored string without copying it. A value of another type skips this test
  // and is left to read_json_text.
  if (value.is_string() && too_long(value.get_ref<const std::string&>())) return fail("too long");
  return read_json_text(value);
}

// Builds a reader for an object whose values are all read by `read`. The map's value type comes
// from that reader's Result: bounded_text gives a map of strings, the bool reader a map of bools.
template <typename Read>
auto map_of(Read read) {
  return [read](const json& value) -> Result<std::map<std::string, typename decltype(read(value))::value_type>> {
    if (!value.is_object()) return std::unexpected(invalid_type(value, "a map"));
    // Checked before an entry is copied: 1024 entries pass, 1025 are refused.
    if (value.size() > kMaxEntries) return fail(format_text("more than {} entries", kMaxEntries));
    std::map<std::string, typename decltype(read(value))::value_type> items;
    for (const auto& [key, element] : value.items()) {
      // Keys come from the page as well, so they get the same bound as text values.
      if (too_long(key)) return fail("too long");
      LUMVIK_TRY(item, read(element));
      items[key] = std::move(item);
    }
    return items;
  };
}

// The two limits together cap the copied text at 1024 * 4096 = 4,194,304 bytes. One bad element
// refuses the whole list.
Result<std::vector<std::string>> texts(const json& value) {
  if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
  if (value.size() > kMaxEntries) return fail(format_text("more than {} entries", kMaxEntries));
  std::vector<std::string> items;
  for (const auto& element : value) {
    LUMVIK_TRY(item, bounded_text(element));
    items.push_back(std::move(item));
  }
  return items;
}

// The order is part of the format, since an outcome may also arrive as an index into this list. A
// new entry also needs the texts of both error messages in `outcome` changed.
constexpr std::array<std::string_view, 5> kOutcomes = {"applied", "discarded", "asked", "no_plan", "failed"};

Result<std::string> outcome(const json& value) {
  if (value.is_string()) {
    const auto text = value.get<std::string>();
    for (const auto known : kOutcomes) {
      if (text == known) return text;
    }
    return fail(format_text("unknown variant `{}`, expected one of `applied`, `discarded`, `asked`, `no_plan`, `failed`",
                            text));
  }
  // The index form: 3 gives `no_plan`, and 5 is refused as past the end. A number written as 1.0
  // is a float in JSON terms and falls through to the type error below.
  if (value.is_number_integer() || value.is_number_unsigned()) {
    LUMVIK_TRY(index, read_json_u32(value));
    if (index >= kOutcomes.size()) {
      return fail(format_text("invalid value: integer `{}`, expected variant index 0 <= i < 5", index));
    }
    return std::string(kOutcomes[index]);
  }
  return std::unexpected(invalid_type(value, "variant identifier"));
}

}  // namespace

// A missing `labels` or `enabled` is no error and leaves that map as MenuState initialises it.
Result<MenuState> read_menu_state(const json& value) {
  LUMVIK_TRY(record, read_json_record(value, "MenuState", {"labels", "enabled"}));
  MenuState state;
  LUMVIK_TRY_VOID(read_member(record, "labels", map_of(bounded_text), state.labels));
  LUMVIK_TRY_VOID(read_member(record, "enabled", map_of([](const json& v) { return read_json_bool(v); }), state.enabled));
  return state;
}

// Fields are read in the order below, so with several bad ones the error is about the first.
Result<Usage> read_usage(const json& value) {
  LUMVIK_TRY(record, read_json_record(value, "Usage",
                                      {"lights", "customLights", "fixtureProfiles", "movingHeads", "screenWidth",
                                       "screenHeight", "gpu", "language"}));
  Usage usage;
  LUMVIK_TRY_VOID(read_member(record, "lights", read_json_u32, usage.lights));
  LUMVIK_TRY_VOID(read_member(record, "customLights", read_json_u32, usage.custom_lights));
  LUMVIK_TRY_VOID(read_member(record, "fixtureProfiles", texts, usage.fixture_profiles));
  LUMVIK_TRY_VOID(read_member(record, "movingHeads", [](const json& v) { return read_json_bool(v); }, usage.moving_heads));
  LUMVIK_TRY_VOID(read_member(record, "screenWidth", read_json_u32, usage.screen_width));
  LUMVIK_TRY_VOID(read_member(record, "screenHeight", read_json_u32, usage.screen_height));
  LUMVIK_TRY_VOID(read_member(record, "gpu", bounded_text, usage.gpu));
  LUMVIK_TRY_VOID(read_member(record, "language", bounded_text, usage.language));
  return usage;
}

// The `event` tag is read first because it decides which other fields are required. Members that
// the chosen event does not use are not looked at, so they cause no error.
Result<UsageEvent> read_usage_event(const json& value) {
  if (!value.is_object()) return std::unexpected(invalid_type(value, "internally tagged enum Action"));
  const json* tag = json_member(value, "event");
  if (tag == nullptr) return fail("missing field `event`");
  LUMVIK_TRY(name, read_json_text(*tag));
  if (name == "fixture_added") {
    FixtureAdded event;
    LUMVIK_TRY_VOID(read_required(value, "quantity", read_json_u32, event.quantity));
    return event;
  }
  // This event has no fields, so the tag alone is enough.
  if (name == "renderer_start_failed") return RendererStartFailed{};
  if (name == "describe_plan") {
    DescribePlanUsage event;
    LUMVIK_TRY_VOID(read_required(value, "outcome", outcome, event.outcome));
    LUMVIK_TRY_VOID(read_required(value, "steps", read_json_u32, event.steps));
    return event;
  }
  if (name == "render_performance") {
    RenderPerformance event;
    const auto number = [](const json& v) { return read_json_number(v); };
    LUMVIK_TRY_VOID(read_required(value, "frames", read_json_u32, event.frames));
    LUMVIK_TRY_VOID(read_required(value, "frameMsP50", number, event.frame_ms_p50));
    LUMVIK_TRY_VOID(read_required(value, "frameMsP95", number, event.frame_ms_p95));
    return event;
  }
  // The names listed here must follow the branches above when an event is added.
  return fail(format_text(
      "unknown variant `{}`, expected one of `fixture_added`, `renderer_start_failed`, `describe_plan`, "
      "`render_performance`",
      name));
}

}  // namespace lumvik
