// preferences.json: reading (defaults, partial and damaged files), the exact written text,
// saving through the folder, and the guide's changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/prefs/preferences.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed when the object goes out of scope.
class TempDir {
 public:
  // The process id keeps parallel test processes apart and the counter keeps folders within one
  // process apart. A folder left behind under the same name is removed first, so each test starts
  // empty.
  TempDir() : path_(fs::temp_directory_path() / ("lumvik-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    // Owner rights are restored before deleting, since a folder without write permission could not
    // be emptied. The error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the text is fully written when the
// function returns.
void write_all(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

TEST(Preferences, reads_the_defaults_without_a_file) {
  TempDir dir;
  const Preferences read = read_preferences(dir.path() / "preferences.json");
  EXPECT_TRUE(read.keep_in_menu_bar);
  EXPECT_FALSE(read.seen_live);
  EXPECT_FALSE(read.guide);
  EXPECT_FALSE(read.record_music);
  EXPECT_EQ(read.music_offset_ms, 0);
}

// Missing or unknown keys are tolerated, but one wrong value, a repeated key or text after the
// object discards the whole file; the fields that were fine are not rescued.
TEST(Preferences, reads_partial_files_and_counts_damaged_ones_as_missing) {
  const Preferences defaults;
  struct Case {
    std::string text;
    std::optional<Preferences> expected;  // none: the whole file counts as missing
  };
  Preferences menu_off;
  menu_off.keep_in_menu_bar = false;
  Preferences offset_5000;
  offset_5000.music_offset_ms = 5000;
  Preferences odd_guide;
  odd_guide.guide = Guide{true, {"dance", "move"}};
  Preferences min_offset;
  // The smallest 32-bit value must still be read, while 2147483648, one above the largest, is
  // refused.
  min_offset.music_offset_ms = -2147483648;
  // Repeated keys are refused even when both values agree, at the top level as well as inside the
  // guide. White space around the object is accepted; a fraction, a quoted number or 1 in place of
  // true is not.
  const std::vector<Case> cases = {
      {R"({"keepInMenuBar": false})", menu_off},
      {R"({"musicOffsetMs": 5000, "other": [1, 2]})", offset_5000},
      {R"({"guide": null})", defaults},
      {R"({"guide": {"dismissed": true, "done": ["dance", "move"], "x": 1}})", odd_guide},
      {R"({"musicOffsetMs": -2147483648})", min_offset},
      {" {}\n\t", defaults},
      {R"({"musicOffsetMs": 12.5})", std::nullopt},
      {R"({"musicOffsetMs": 2147483648})", std::nullopt},
      {R"({"musicOffsetMs": "5"})", std::nullopt},
      {R"({"keepInMenuBar": false, "keepInMenuBar": false})", std::nullopt},
      {R"({"guide": {"done": [], "done": []}})", std::nullopt},
      {R"({"keepInMenuBar": false} x)", std::nullopt},
      {R"({"keepInMenuBar": false}{})", std::nullopt},
      {R"({"seenLive": 1})", std::nullopt},
      {R"({"guide": {"done": "move"}})", std::nullopt},
      {R"({"guide": []})", std::nullopt},
      {R"([])", std::nullopt},
      {R"({"keepInMenuBar": fals)", std::nullopt},
  };
  TempDir dir;
  const fs::path path = dir.path() / "preferences.json";
  // Each text is tried twice: parsing tells damaged text apart from defaults, while reading from a
  // file turns both into defaults.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_preferences(c.text), c.expected);
    write_all(path, c.text);
    EXPECT_EQ(read_preferences(path), c.expected.value_or(defaults));
  }
}

TEST(Preferences, reads_the_defaults_for_a_file_it_must_not_wait_on_or_load) {
  TempDir dir;
  const fs::path& folder = dir.path();
  // Differs from the defaults, so the huge file below would be noticed if it were loaded after
  // all.
  const std::string kept = R"({"keepInMenuBar": false})";
  // Opening a pipe for reading normally blocks until a writer appears, and none does here.
  ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
  // A link to a device that never reaches an end; reading until the end would not return.
  fs::create_symlink("/dev/zero", folder / "zero.json");
  // Spaces after the object are valid JSON, so only the size can be the reason to fall back to the
  // defaults.
  std::ofstream(folder / "huge.json") << kept << std::string(70'000, ' ');
  // 100,000 nested arrays could exhaust the stack of a parser that recurses once per level.
  std::ofstream(folder / "deep.json") << std::string(100'000, '[') << std::string(100'000, ']');
  for (const char* name : {"pipe.json", "zero.json", "huge.json", "deep.json"}) {
    EXPECT_EQ(read_preferences(folder / name), Preferences{}) << name;
  }
}

TEST(Preferences, writes_the_exact_text_and_reads_it_back) {
  TempDir dir;
  // The "nested" folder does not exist yet, so saving has to create it.
  const fs::path path = dir.path() / "nested" / "preferences.json";
  Preferences preferences;
  preferences.seen_live = true;
  // The quotes in the second item must come out escaped in the text and return unchanged when
  // read.
  preferences.guide = Guide{false, {"move", "say \"hi\""}};
  preferences.music_offset_ms = -250;
  ASSERT_TRUE(save_preferences(preferences, path));
  // Two spaces per level, keys in a fixed order and no line feed at the end; the comparison covers
  // every byte.
  EXPECT_EQ(read_all(path),
            "{\n"
            "  \"keepInMenuBar\": true,\n"
            "  \"seenLive\": true,\n"
            "  \"guide\": {\n"
            "    \"dismissed\": false,\n"
            "    \"done\": [\n"
            "      \"move\",\n"
            "      \"say \\\"hi\\\"\"\n"
            "    ]\n"
            "  },\n"
            "  \"recordMusic\": false,\n"
            "  \"musicOffsetMs\": -250\n"
            "}");
  EXPECT_EQ(read_preferences(path), preferences);
  // The text goes to a ".tmp" sibling first, and nothing of it may remain after a successful save.
  EXPECT_FALSE(fs::exists(dir.path() / "nested" / "preferences.json.tmp"));

  Preferences plain;
  plain.guide = Guide{};
  // An empty guide is written as an object whose list is a bare [], which keeps it distinct from
  // no guide at all, written as null below.
  EXPECT_EQ(preferences_to_text(plain),
            "{\n  \"keepInMenuBar\": true,\n  \"seenLive\": false,\n  \"guide\": {\n    \"dismissed\": false,\n"
            "    \"done\": []\n  },\n  \"recordMusic\": false,\n  \"musicOffsetMs\": 0\n}");
  EXPECT_EQ(preferences_to_text(Preferences{}),
            "{\n  \"keepInMenuBar\": true,\n  \"seenLive\": false,\n  \"guide\": null,\n  \"recordMusic\": false,\n"
            "  \"musicOffsetMs\": 0\n}");
}

TEST(Preferences, a_failed_save_gives_the_system_text_alone_and_keeps_the_old_file) {
  TempDir dir;
  const fs::path blocker = dir.path() / "not-a-folder";
  // A plain file stands where the save needs a folder, so the system reports "not a directory".
  // The message must equal that text, with no path or prefix added.
  write_all(blocker, "x");
  const auto under_file = save_preferences(Preferences{}, blocker / "preferences.json");
  ASSERT_FALSE(under_file);
  EXPECT_EQ(under_file.error().message, std::make_error_code(std::errc::not_a_directory).message());

  const fs::path path = dir.path() / "preferences.json";
  // Puts known contents in place, so the last check can tell whether the failed save touched them.
  ASSERT_TRUE(save_preferences(Preferences{}, path));
  // A folder with the sibling's name makes opening it for writing fail before the real file is
  // replaced.
  fs::create_directory(path.string() + ".tmp");  // the sibling cannot be written
  Preferences changed;
  changed.keep_in_menu_bar = false;
  const auto blocked = save_preferences(changed, path);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message, std::make_error_code(std::errc::is_a_directory).message());
  // The file still holds the defaults, although the refused save would have turned the menu bar
  // setting off.
  EXPECT_EQ(read_preferences(path), Preferences{});
}

TEST(Preferences, refuses_to_write_inside_a_soundswitch_project) {
  TempDir dir;
  // The project folder does not exist on disk, so the refusal rests on the ".ssproj" name in the
  // path. Saving creates missing folders elsewhere, so without this rule the call would succeed.
  const auto refused = save_preferences(Preferences{}, dir.path() / "Show.ssproj" / "preferences.json");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().message.starts_with("lumvik never writes in a SoundSwitch project")) << refused.error().message;
}

// "open" creates a missing guide or brings back a dismissed one with its items, "dismiss" affects
// only an open guide, and "done" appends an item once, even while dismissed. The result tells
// whether anything changed, so a repeat gives false rather than an error.
TEST(GuideChanges, follow_the_table_of_actions_and_items) {
  struct Case {
    std::optional<Guide> before;
    std::string action;
    std::optional<std::string> item;
    Result<bool> changed;
    std::optional<Guide> after;
  };
  const Guide open{false, {"move"}};
  const Guide dismissed{true, {"move"}};
  // Without a guide, "dismiss" and "done" change nothing and do not create one. Action and item
  // names are case-sensitive, "done" needs an item and the other two refuse one. Errors show the
  // item as None or Some("..."), with quotes, backslashes and line feeds escaped.
  const std::vector<Case> cases = {
      {std::nullopt, "open", std::nullopt, true, Guide{}},
      {open, "open", std::nullopt, false, open},
      {dismissed, "open", std::nullopt, true, open},
      {std::nullopt, "dismiss", std::nullopt, false, std::nullopt},
      {open, "dismiss", std::nullopt, true, dismissed},
      {dismissed, "dismiss", std::nullopt, false, dismissed},
      {std::nullopt, "done", "lights", false, std::nullopt},
      {open, "done", "lights", true, Guide{false, {"move", "lights"}}},
      {open, "done", "move", false, open},
      {dismissed, "done", "describe", true, Guide{true, {"move", "describe"}}},
      {open, "done", std::nullopt, fail("unknown guide change done None"), open},
      {open, "done", "Lights", fail("unknown guide change done Some(\"Lights\")"), open},
      {open, "open", "move", fail("unknown guide change open Some(\"move\")"), open},
      {std::nullopt, "Open", std::nullopt, fail("unknown guide change Open None"), std::nullopt},
      {open, "dismiss", "a\"b\\c\n", fail("unknown guide change dismiss Some(\"a\\\"b\\\\c\\n\")"), open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.item.value_or("(none)"));
    // The change is made in place, so each case works on its own copy.
    std::optional<Guide> guide = c.before;
    const auto changed = apply_guide_change(guide, c.action, c.item);
    // Both sides must agree on success before either value or error is read below.
    ASSERT_EQ(changed.has_value(), c.changed.has_value());
    if (changed) {
      EXPECT_EQ(*changed, *c.changed);
    } else {
      EXPECT_EQ(changed.error().message, c.changed.error().message);
    }
    // Checked after errors as well: a refused change must leave the guide as it was.
    EXPECT_EQ(guide, c.after);
  }
}

}  // namespace
}  // namespace lumvik
