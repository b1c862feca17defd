/*
 * Converts the preferences to and from JSON text, loads and saves them, and applies changes to the
 * guide. Reading is all or nothing: parse_preferences starts from the defaults and gives nothing
 * once a known key has a wrong value, which read_preferences turns into plain defaults. Missing
 * keys keep their defaults and unknown keys are ignored. apply_guide_change alters only the guide
 * it is given, so saving is a separate step for the caller.
 */
#include "core/prefs/preferences.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "core/base/strict_json.h"
#include "core/base/utf8_text.h"
#include "core/files/atomic_writer.h"
#include "core/files/bounded_read.h"
#include "core/files/read_limits.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A missing key leaves `out` as it was, so the caller's default stands; false means the key is
// there with another type, null included.
bool read_bool(const json& object, const char* key, bool& out) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_boolean()) return false;
  out = found->get<bool>();
  return true;
}

// Null means no guide and leaves `out` alone. The guide is built apart and moved in at the end, so
// a bad step never leaves half of it. Step names are not checked against kGuideSteps here.
bool read_guide(const json& value, std::optional<Guide>& out) {
  if (value.is_null()) return true;
  if (!value.is_object()) return false;
  Guide guide;
  if (!read_bool(value, "dismissed", guide.dismissed)) return false;
  if (const auto done = value.find("done"); done != value.end()) {
    if (!done->is_array()) return false;
    for (const auto& step : *done) {
      if (!step.is_string()) return false;
      guide.done.push_back(step.get<std::string>());
    }
  }
  out = std::move(guide);
  return true;
}

bool read_offset(const json& value, std::int32_t& out) {
  // Unsigned must be tested first, since is_number_integer is true for unsigned values too. Read
  // as int64, 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > 2147483647ULL) return false;
    out = static_cast<std::int32_t>(n);
    return true;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < -2147483648LL || n > 2147483647LL) return false;
    out = static_cast<std::int32_t>(n);
    return true;
  }
  return false;  // a fraction, a text, null
}

// A text as a JSON string, its quotes, backslashes and control characters escaped.
std::string escaped_in_quotes(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\0') {
      out += "\\0";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u{";
      if (byte >= 0x10) out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
      out += '}';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::optional<Preferences> parse_preferences(std::string_view text) {
  const auto parsed = parse_json_without_repeated_keys(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json& object = *parsed;
  Preferences preferences;
  if (!read_bool(object, "keepInMenuBar", preferences.keep_in_menu_bar)) return std::nullopt;
  if (!read_bool(object, "seenLive", preferences.seen_live)) return std::nullopt;
  if (const auto guide = object.find("guide"); guide != object.end() && !read_guide(*guide, preferences.guide)) {
    return std::nullopt;
  }
  if (!read_bool(object, "recordMusic", preferences.record_music)) return std::nullopt;
  if (const auto offset = object.find("musicOffsetMs");
      offset != object.end() && !read_offset(*offset, preferences.music_offset_ms)) {
    return std::nullopt;
  }
  return preferences;
}

Preferences read_preferences(const fs::path& path) {
  // A pipe, a device or an oversized file there counts as unreadable, never waited on.
  auto text = read_regular_file(path, kMaxPreferencesBytes);
  if (!text) return Preferences{};
  return parse_preferences(*text).value_or(Preferences{});
}

nlohmann::ordered_json guide_json(const std::optional<Guide>& guide) {
  // Becomes JSON null, which read_guide reads back as no guide.
  if (!guide) return nullptr;
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["dismissed"] = guide->dismissed;
  object["done"] = guide->done;
  return object;
}

std::string preferences_to_text(const Preferences& preferences) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["keepInMenuBar"] = preferences.keep_in_menu_bar;
  object["seenLive"] = preferences.seen_live;
  object["guide"] = guide_json(preferences.guide);
  object["recordMusic"] = preferences.record_music;
  object["musicOffsetMs"] = preferences.music_offset_ms;
  // With `replace`, invalid UTF-8 in a step name is written as U+FFFD; the default handler would
  // throw.
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<void> save_preferences(const Preferences& preferences, const fs::path& path) {
  // The guard comes before the folder is created, so a refused path leaves nothing on disk.
  LUMVIK_TRY_VOID(check_write_path(path));
  const std::string text = preferences_to_text(preferences);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return fail(error.message());
  return write_via_json_tmp(path, text);
}

Result<bool> apply_guide_change(std::optional<Guide>& guide, std::string_view action,
                                const std::optional<std::string>& item) {
  if (action == "open" && !item) {
    if (!guide) {
      guide = Guide{};
      return true;
    }
    // Only a dismissed guide changes here; its completed steps are kept.
    const bool changed = guide->dismissed;
    guide->dismissed = false;
    return changed;
  }
  if (action == "dismiss" && !item) {
    // Without a guide there is nothing to dismiss: only "open" creates one.
    if (!guide || guide->dismissed) return false;
    guide->dismissed = true;
    return true;
  }
  // A step outside kGuideSteps fails this test and ends in the error below, whereas a known step
  // already done returns false as no change.
  if (action == "done" && item && std::ranges::find(kGuideSteps, std::string_view(*item)) != std::end(kGuideSteps)) {
    if (!guide || std::ranges::find(guide->done, *item) != guide->done.end()) return false;
    guide->done.push_back(*item);
    return true;
  }
  // Also reached by "open" or "dismiss" with an item and by "done" without one.
  const std::string shown_item = item ? "Some(" + escaped_in_quotes(quoted_prefix(*item)) + ")" : "None";
  return fail("unknown guide change " + quoted_prefix(action) + " " + shown_item);
}

}  // namespace lumvik
