// The shell's own command bodies through the dispatcher: status, flags, preferences and guide.
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/tests/temp_folder.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using nlohmann::json;

// A rejected answer is reported here and gives a null value. Indexing that null yields null again,
// so the caller's comparison fails normally instead of throwing and ending the test.
json status_of(const testing::Answer& answer) {
  EXPECT_TRUE(answer.resolved) << answer.json;
  return answer.resolved ? json::parse(answer.json) : json();
}

using testing::read_text;

TEST(InlineCommands, get_status_answers_the_snapshot_in_key_order) {
  testing::TestApp app;
  const auto answer = app.call("get_status");
  ASSERT_TRUE(answer.resolved);
  // The raw text is compared because parsing into json would sort the keys and hide a wrong order.
  EXPECT_TRUE(answer.json.starts_with(R"({"node":null,"nodeError":null,"config":)")) << answer.json;
  EXPECT_TRUE(answer.json.ends_with(R"("musicOffsetMs":0})")) << answer.json;
}

TEST(InlineCommands, preference_setters_save_then_answer_the_status) {
  testing::TestApp app;
  EXPECT_EQ(status_of(app.call("set_keep_in_menu_bar", {{"keep", false}}))["keepInMenuBar"], false);
  EXPECT_EQ(status_of(app.call("set_record_music", {{"on", true}}))["recordMusic"], true);
  // Offsets are clamped to 1000 ms either way: 1500 becomes 1000, -4000 becomes -1000, and -40
  // lies inside the range and stays.
  EXPECT_EQ(status_of(app.call("set_music_offset", {{"ms", 1500}}))["musicOffsetMs"], 1000);
  EXPECT_EQ(status_of(app.call("set_music_offset", {{"ms", -4000}}))["musicOffsetMs"], -1000);
  EXPECT_EQ(status_of(app.call("set_music_offset", {{"ms", -40}}))["musicOffsetMs"], -40);
  EXPECT_EQ(status_of(app.call("set_mini_pinned", {{"pinned", true}}))["miniPinned"], true);
  // Reading the file back shows that the setters reached the disk and not just the status in
  // memory. The offset is the last one set, -40.
  const Preferences saved = read_preferences(app.state.paths.preferences);
  EXPECT_FALSE(saved.keep_in_menu_bar);
  EXPECT_TRUE(saved.record_music);
  EXPECT_EQ(saved.music_offset_ms, -40);
}

TEST(InlineCommands, set_guide_writes_only_real_changes_and_refuses_unknown_ones) {
  testing::TestApp app;
  // Dismissing an absent guide changes nothing and writes nothing.
  EXPECT_EQ(status_of(app.call("set_guide", {{"action", "dismiss"}}))["guide"], nullptr);
  EXPECT_FALSE(std::filesystem::exists(app.state.paths.preferences));

  // Opening is what creates the guide: it was null before, and now it has an empty done list.
  EXPECT_EQ(status_of(app.call("set_guide", {{"action", "open"}, {"item", nullptr}}))["guide"],
            json::parse(R"({"dismissed":false,"done":[]})"));
  EXPECT_EQ(status_of(app.call("set_guide", {{"action", "done"}, {"item", "lights"}}))["guide"]["done"],
            json::array({"lights"}));
  // With the file removed, any further save would bring it back, so its absence below proves that
  // repeating "lights" saved nothing.
  std::filesystem::remove(app.state.paths.preferences);
  EXPECT_EQ(status_of(app.call("set_guide", {{"action", "done"}, {"item", "lights"}}))["guide"]["done"],
            json::array({"lights"}));
  EXPECT_FALSE(std::filesystem::exists(app.state.paths.preferences));  // the second "lights" wrote nothing

  // A done without an item is refused, and the message shows the absent item as None.
  const auto refused = app.call("set_guide", {{"action", "done"}});
  EXPECT_FALSE(refused.resolved);
  EXPECT_EQ(refused.json, json("unknown guide change done None").dump());
}

TEST(InlineCommands, a_failed_save_rejects_with_the_system_text_and_keeps_the_status) {
  testing::TestApp app;
  ASSERT_TRUE(app.call("set_keep_in_menu_bar", {{"keep", true}}).resolved);
  // Taken after a successful save, so there is a known file to compare with once the next save
  // fails.
  const std::string before = read_text(app.state.paths.preferences);
  // The sibling the save writes first cannot be made: a folder stands in its place.
  std::filesystem::create_directory(app.state.paths.preferences.string() + ".tmp");
  const auto refused = app.call("set_keep_in_menu_bar", {{"keep", false}});
  EXPECT_FALSE(refused.resolved);
  EXPECT_EQ(refused.json, json(std::make_error_code(std::errc::is_a_directory).message()).dump());
  // The status must still say true: a setter whose save fails may not leave the new value in
  // memory, or the page and the file would disagree.
  EXPECT_EQ(status_of(app.call("get_status"))["keepInMenuBar"], true);
  EXPECT_EQ(read_text(app.state.paths.preferences), before);
}

TEST(InlineCommands, a_read_only_data_folder_rejects_and_keeps_the_status) {
  testing::TestApp app;
  ASSERT_TRUE(app.call("set_keep_in_menu_bar", {{"keep", true}}).resolved);
  namespace fs = std::filesystem;
  // Without write permission on the folder no new file can be created in it, so the save fails at
  // its first step.
  fs::permissions(app.state.paths.data_dir, fs::perms::owner_read | fs::perms::owner_exec);
  // Root ignores permission bits, so a trial write finds out whether the folder really refuses
  // this user.
  std::ofstream probe(app.state.paths.data_dir / "probe");
  const bool writable = probe.good();
  probe.close();
  if (writable) {
    // Write access is given back before the skip, since GTEST_SKIP returns from the test at once.
    fs::permissions(app.state.paths.data_dir, fs::perms::owner_all);
    GTEST_SKIP() << "this user writes into read-only folders (root); the is-a-directory case covers the path";
  }
  const auto refused = app.call("set_keep_in_menu_bar", {{"keep", false}});
  // Permissions are restored before the checks, so a failing check can't leave a read-only folder
  // behind.
  fs::permissions(app.state.paths.data_dir, fs::perms::owner_all);
  EXPECT_FALSE(refused.resolved);
  EXPECT_EQ(refused.json, json(std::make_error_code(std::errc::permission_denied).message()).dump());
  EXPECT_EQ(status_of(app.call("get_status"))["keepInMenuBar"], true);
}

}  // namespace
}  // namespace lumvik
