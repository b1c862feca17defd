#pragma once
// The user's settings kept between runs, with the get-started guide's state, in
// preferences.json: read once at start, written back whole after every change.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

struct Guide {
  bool dismissed = false;
  std::vector<std::string> done;  // guide steps in the order they were completed
  friend bool operator==(const Guide&, const Guide&) = default;
};

// Declaration order is the order of the keys in the file.
struct Preferences {
  bool keep_in_menu_bar = true;
  bool seen_live = false;
  std::optional<Guide> guide;
  bool record_music = false;
  std::int32_t music_offset_ms = 0;
  friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The file's text; none when it is not exactly one valid preferences object (bad JSON, a
// wrong type, a key given twice, text after the object, an offset outside 32 bits).
std::optional<Preferences> parse_preferences(std::string_view text);

// Never fails: a missing, unreadable or damaged file gives the defaults.
Preferences read_preferences(const std::filesystem::path& path);

// The guide as the file and the status write it: {"dismissed", "done"}, or null.
nlohmann::ordered_json guide_json(const std::optional<Guide>& guide);

// The file's exact text: two-space indent, all five keys, no final line break.
std::string preferences_to_text(const Preferences& preferences);

// Passes the write guard, creates the folder, writes "<name>.json.tmp" and renames it over
// the target. Errors are the system's description alone, without the path.
Result<void> save_preferences(const Preferences& preferences, const std::filesystem::path& path);

// The guide's steps; commands add only these, each once.
inline constexpr std::string_view kGuideSteps[] = {"move", "lights", "record", "connect", "describe"};

// Applies a guide action ("open", "dismiss", "done" with a step) and returns whether it
// changed anything; any other combination fails with "unknown guide change {} {}".
Result<bool> apply_guide_change(std::optional<Guide>& guide, std::string_view action,
                                const std::optional<std::string>& item);

}  // namespace lumvik
