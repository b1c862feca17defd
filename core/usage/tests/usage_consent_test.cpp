/*
 * Checks how giving and withdrawing consent changes the analytics state and the stats file
 * together. Each test applies a choice to a state that has a configuration, then compares the
 * fields in memory with what can be read back from a temporary folder. The install id is the
 * thread through them: it lives as long as consent does, and the session and report go when it
 * goes. A step that fails must leave the earlier state in place.
 */
#include "core/usage/usage_consent.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

using testing::TempFolder;

// Has a configuration but no consent yet, so the choice applied by a test decides whether
// analytics is enabled.
AnalyticsState enabled_state() {
  AnalyticsState state;
  state.version = "0.35.0";
  state.config = AnalyticsConfig{"https://ingest.example", "key", ""};
  return state;
}

TEST(UsageConsent, the_install_id_is_made_kept_dropped_and_made_anew) {
  TempFolder folder;
  const auto path = folder / "app/stats.json";
  AnalyticsState state = enabled_state();

  ASSERT_TRUE(apply_analytics_consent(state, true, path));
  ASSERT_TRUE(state.stats.install_id);
  const std::string first = *state.stats.install_id;
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
  EXPECT_EQ(read_usage_stats(path), state.stats);

  // Giving consent a second time must not draw a new id.
  ASSERT_TRUE(apply_analytics_consent(state, true, path));
  EXPECT_EQ(state.stats.install_id, first);

  ASSERT_TRUE(apply_analytics_consent(state, false, path));
  EXPECT_FALSE(state.stats.install_id);
  // The saved record holds the refusal and no id, so a later read cannot bring the old id back.
  EXPECT_EQ(read_usage_stats(path), (UsageStats{false, std::nullopt, 1, std::nullopt}));

  ASSERT_TRUE(apply_analytics_consent(state, true, path));
  ASSERT_TRUE(state.stats.install_id);
  EXPECT_NE(*state.stats.install_id, first);
}

TEST(UsageConsent, a_change_of_enabled_state_or_id_drops_session_and_report_but_a_repeat_keeps_them) {
  TempFolder folder;
  const auto path = folder / "stats.json";
  AnalyticsState state = enabled_state();
  ASSERT_TRUE(apply_analytics_consent(state, true, path));
  // Empty values will do, as the test looks only at whether they are still present.
  state.report = UsageReport{};
  state.session = UsageSession{};

  ASSERT_TRUE(apply_analytics_consent(state, true, path));  // same id: nothing dropped
  EXPECT_TRUE(state.report && state.session);

  ASSERT_TRUE(apply_analytics_consent(state, false, path));
  // Passes only if both are gone, just as the check before the withdrawal needed both to be
  // present.
  EXPECT_FALSE(state.report || state.session);
}

TEST(UsageConsent, a_failing_random_source_or_save_changes_nothing) {
  TempFolder folder;
  AnalyticsState state = enabled_state();
  // The id cannot be drawn, so the source's own message comes back and no file is written.
  state.random = [](std::span<std::uint8_t>) -> Result<void> { return fail("no entropy"); };
  auto given = apply_analytics_consent(state, true, folder / "stats.json");
  ASSERT_FALSE(given);
  EXPECT_EQ(given.error().message, "no entropy");
  EXPECT_EQ(state.stats, UsageStats{});
  EXPECT_FALSE(std::filesystem::exists(folder / "stats.json"));

  // With a working source again, the refusal has to come from the path inside an .ssproj folder.
  // The new id must not stay in memory when it could not be saved.
  state.random = system_random;
  auto refused = apply_analytics_consent(state, true, folder / "x.ssproj/stats.json");
  ASSERT_FALSE(refused);
  EXPECT_EQ(state.stats, UsageStats{});
}

TEST(UsageConsent, crash_report_consent_keeps_every_other_field) {
  TempFolder folder;
  const auto path = folder / "stats.json";
  AnalyticsState state = enabled_state();
  ASSERT_TRUE(apply_analytics_consent(state, true, path));
  // Copied beforehand because the call changes the state in place.
  const UsageStats before = state.stats;
  ASSERT_TRUE(apply_crash_reports_consent(state, true, path));
  EXPECT_EQ(state.stats.crash_reports, true);
  EXPECT_EQ(state.stats.install_id, before.install_id);
  EXPECT_EQ(read_usage_stats(path), state.stats);
}

}  // namespace
}  // namespace lumvik
