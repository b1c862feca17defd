/*
 * Checks how stats.json text is read into a UsageStats and how one is saved. The parsing tests run
 * tables of texts through parse_usage_stats and compare whole records, while the file tests each
 * work in a TempFolder of their own, so they share no state. The save tests also look at what is
 * left on disk.
 */
#include "core/usage/usage_stats.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

using testing::read_text;
using testing::TempFolder;
using testing::write_text;

UsageStats stats(std::optional<bool> consent, std::optional<std::string> id, std::uint32_t revision,
                 std::optional<bool> crash) {
  return UsageStats{consent, std::move(id), revision, crash};
}

TEST(UsageStats, reads_the_object_and_array_forms_and_applies_the_revision_rule) {
  struct Case {
    const char* text;
    UsageStats expected;
  };
  // The array form gives consent, installId, revision and crashReports by position. With revision
  // 2 the consent, the id and the revision fall back to nothing or 0, but the crash-report answer
  // stays. 4294967295 is kept, because only a consent of true brings the revision rule in.
  const Case cases[] = {
      {R"({"consent": true, "installId": "abc", "revision": 1})", stats(true, "abc", 1, {})},
      {R"({"consent": true, "installId": "abc"})", stats({}, {}, 0, {})},  // no revision: asked again
      {R"({"consent": true, "installId": "abc", "revision": 2, "crashReports": true})", stats({}, {}, 0, true)},
      {R"({"consent": false, "revision": 0})", stats(false, {}, 0, {})},
      {R"({"revision": 4294967295, "crashReports": false})", stats({}, {}, 4294967295u, false)},
      {R"({"extra": {"deep": [1, {"x": null}]}, "consent": false, "installId": null, "other": 1.5})",
       stats(false, {}, 0, {})},
      {" \n[true, null, 1, false]\t", stats(true, {}, 1, false)},
      {"[true]", stats({}, {}, 0, {})},  // revision 0: the consent is void
      {"[]", stats({}, {}, 0, {})},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_usage_stats(c.text), c.expected) << c.text;
}

TEST(UsageStats, any_damage_reads_as_the_defaults) {
  // Most of these texts also hold a valid false, so a parser that kept the fields read before the
  // damage would give consent false here and fail the comparison.
  for (const char* damaged : {
           R"({"consent": false, "consent": false})",
           R"({"consent": false,})",
           R"({"consent": false, "revision": -1})",
           R"({"consent": false, "revision": 4294967296})",
           R"({"consent": false, "revision": 1.0})",
           R"({"consent": false, "revision": null})",
           R"({"consent": 1})",
           R"({"installId": 5, "consent": false})",
           R"({"consent": false} x)",
           R"([false, null, 1, false, null])",
           R"("consent")",
           "",
       }) {
    EXPECT_EQ(parse_usage_stats(damaged), UsageStats{}) << damaged;
  }
}

TEST(UsageStats, a_missing_or_unreadable_file_reads_as_not_asked) {
  TempFolder folder;
  EXPECT_EQ(read_usage_stats(folder / "stats.json"), UsageStats{});
  // A folder now stands at the path, so something exists there but it is not a regular file.
  std::filesystem::create_directory(folder / "stats.json");
  EXPECT_EQ(read_usage_stats(folder / "stats.json"), UsageStats{});
}

TEST(UsageStats, writes_the_first_no_byte_for_byte_creating_the_folder) {
  TempFolder folder;
  const auto path = folder / "data/app.lumvik/stats.json";
  ASSERT_TRUE(save_usage_stats(stats(false, {}, 1, {}), path));
  // The exact text pins the key order, the indent, null for an unanswered choice and the missing
  // final line feed.
  EXPECT_EQ(read_text(path), "{\n  \"consent\": false,\n  \"installId\": null,\n  \"revision\": 1,\n  \"crashReports\": null\n}");
  EXPECT_FALSE(std::filesystem::exists(folder / "data/app.lumvik/stats.json.tmp"));
  EXPECT_EQ(read_usage_stats(path), stats(false, {}, 1, {}));
}

TEST(UsageStats, a_save_inside_a_soundswitch_project_is_refused) {
  TempFolder folder;
  // The test never makes Show.ssproj, so the refusal cannot depend on the project being on disk.
  const auto path = folder / "Show.ssproj/stats.json";
  auto saved = save_usage_stats(stats(true, "abc", 1, {}), path);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("lumvik never writes in a SoundSwitch project"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(UsageStats, a_failed_save_answers_the_system_text_alone) {
  TempFolder folder;
  write_text(folder / "file", "x");  // a file where the folder should be
  auto saved = save_usage_stats(UsageStats{}, folder / "file/stats.json");
  ASSERT_FALSE(saved);
  // The message must not contain the folder's path, which the text of a std::filesystem exception
  // would normally include.
  EXPECT_EQ(saved.error().message.find(folder.path().string()), std::string::npos) << saved.error().message;
}

}  // namespace
}  // namespace lumvik
