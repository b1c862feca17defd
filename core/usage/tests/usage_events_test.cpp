/*
 * Checks which events the usage rules produce, when, and with what content. The state, the
 * activity word and the time are all handed in and the random bytes are fixed, so the results can
 * be compared exactly and nothing is posted. A test first records a report, which opens the
 * session, and then feeds ticks, actions, heartbeats or the exit with chosen times. The last test
 * covers the cleaning that the page's figures go through before they are kept.
 */
#include "core/usage/usage_events.h"

#include <gtest/gtest.h>

#include "core/base/system_info.h"
#include "core/usage/usage_report.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;

// The top byte holds the failure kind. Zero is a real kind, the unavailable address, so "none"
// needs a value of its own.
constexpr std::uint32_t kNoFailure = 0xFF000000u;
constexpr std::uint32_t kLive = kNoFailure | kDmxReceivingBit;
constexpr std::uint32_t kIdle = kNoFailure;

// 2024-05-01T12:00:00Z
const WallTime kStart = WallTime{} + 1714564800s;

// Every random byte 0xAB: session ids are known in advance.
Result<void> fixed_random(std::span<std::uint8_t> out) {
  // With the random part fixed, two session ids differ only through their start times.
  std::fill(out.begin(), out.end(), 0xAB);
  return {};
}

AnalyticsState consenting_state() {
  AnalyticsState state;
  state.version = "0.35.0";
  state.stats = UsageStats{true, "0123456789abcdef0123456789abcdef", 1, std::nullopt};
  state.config = AnalyticsConfig{"https://ingest.example", "phc_key", ""};
  state.random = fixed_random;
  return state;
}

Usage figures() {
  Usage usage;
  usage.lights = 12;
  usage.custom_lights = 2;
  usage.fixture_profiles = {"acme/spot-1"};
  usage.screen_width = 1920;
  usage.screen_height = 1080;
  usage.gpu = "llvmpipe";
  usage.language = "de";
  return usage;
}

std::vector<std::string> names(const AnalyticsEvents& events) {
  std::vector<std::string> out;
  for (const auto& event : events) out.push_back(event["event"].get<std::string>());
  return out;
}

using Names = std::vector<std::string>;

TEST(UsageEvents, nothing_is_made_before_the_first_report_nor_without_consent_or_configuration) {
  AnalyticsState state = consenting_state();
  // Consent and configuration are there, but without a report neither a tick nor a heartbeat may
  // open a session.
  EXPECT_TRUE(track_event(state, kLive, kStart).empty());
  EXPECT_TRUE(heartbeat_round(state, kLive, kStart).empty());
  EXPECT_FALSE(state.session);

  AnalyticsState no_consent = consenting_state();
  no_consent.stats.consent = false;
  EXPECT_TRUE(record_usage_report(no_consent, figures(), kLive, kStart).empty());
  EXPECT_FALSE(no_consent.report);  // dropped, not kept for later

  AnalyticsState no_config = consenting_state();
  no_config.config.reset();
  EXPECT_TRUE(record_usage_report(no_config, figures(), kLive, kStart).empty());
}

TEST(UsageEvents, the_first_tick_starts_the_session_then_milestones_come_once) {
  AnalyticsState state = consenting_state();
  // Recording the report already acts as the first tick, so a live DMX bit brings its milestone
  // along with the session's start.
  EXPECT_EQ(names(record_usage_report(state, figures(), kLive, kStart)), (Names{"session_start", "dmx_received"}));
  EXPECT_TRUE(track_event(state, kLive, kStart + 500ms).empty());
  EXPECT_EQ(names(track_event(state, kLive | kReplayPlayingBit | kReplaySourceBit, kStart + 1s)),
            (Names{"replay_started"}));
  // Replay is still playing but was already reported for this session, so nothing comes.
  EXPECT_TRUE(track_event(state, kLive | kReplayPlayingBit, kStart + 2s).empty());
}

TEST(UsageEvents, node_start_failures_are_reported_once_per_kind_with_their_code) {
  AnalyticsState state = consenting_state();
  record_usage_report(state, figures(), kIdle, kStart);
  // Kind 1 becomes 0x01000000. The lower bits stay zero, so no activity milestone mixes with the
  // failure.
  const auto failing = [](std::uint32_t kind) { return kind << 24; };
  auto port = track_event(state, failing(1), kStart + 1s);
  ASSERT_EQ(names(port), Names{"node_start_failed"});
  EXPECT_EQ(port[0]["properties"]["code"], "port_in_use");
  auto address = track_event(state, failing(0), kStart + 2s);
  ASSERT_EQ(names(address), Names{"node_start_failed"});
  EXPECT_EQ(address[0]["properties"]["code"], "address_not_available");
  // Another kind came in between, so this shows that all reported kinds are remembered and not
  // just the latest.
  EXPECT_TRUE(track_event(state, failing(1), kStart + 3s).empty());
  auto other = track_event(state, failing(2), kStart + 4s);
  ASSERT_EQ(names(other), Names{"node_start_failed"});
  EXPECT_EQ(other[0]["properties"]["code"], "io");
}

TEST(UsageEvents, active_time_counts_gaps_between_active_ticks_at_most_five_seconds) {
  AnalyticsState state = consenting_state();
  // A gap counts by the state at its beginning. That is why the idle tick still adds the half
  // second before it, while the live tick that follows adds nothing.
  record_usage_report(state, figures(), kLive, kStart);
  track_event(state, kLive, kStart + 500ms);   // +0.5 s
  track_event(state, kLive, kStart + 10500ms); // a 10 s gap: +5 s
  track_event(state, kIdle, kStart + 11s);     // +0.5 s, then inactive
  track_event(state, kLive, kStart + 20s);     // after an inactive tick: nothing
  track_event(state, kLive, kStart + 19s);     // the clock went back: nothing
  // 0.5 + 5 + 0.5 s.
  EXPECT_EQ(state.session->active, 6s);
  auto end = exit_round(state, kIdle, kStart + 19s + 900ms);
  ASSERT_EQ(names(end), Names{"session_end"});
  // The exit comes 19.9 s after the start; whole seconds are reported and the fraction is cut off.
  EXPECT_EQ(end[0]["properties"]["duration_s"], 19);
  EXPECT_EQ(end[0]["properties"]["active_s"], 6);
  // The exit leaves neither behind, so a later tick would find no report to open a session with.
  EXPECT_FALSE(state.session || state.report);
}

TEST(UsageEvents, a_session_of_23_hours_is_ended_and_replaced_in_the_same_tick) {
  AnalyticsState state = consenting_state();
  record_usage_report(state, figures(), kIdle, kStart);
  const std::string first = state.session->session_id;
  // One millisecond short of 23 hours, which is 82800 s, the session still runs on.
  EXPECT_TRUE(track_event(state, kIdle, kStart + 82799s + 999ms).empty());
  auto rotated = track_event(state, kLive, kStart + 23h);
  // The old session is closed first, under its own id. The DMX milestone belongs to the new
  // session, which starts with nothing reported.
  EXPECT_EQ(names(rotated), (Names{"session_end", "session_start", "dmx_received"}));
  EXPECT_EQ(rotated[0]["properties"]["$session_id"], first);
  EXPECT_EQ(rotated[0]["properties"]["duration_s"], 82800);
  EXPECT_NE(rotated[1]["properties"]["$session_id"], first);

  // A clock moved before the session's start replaces it too; before 1970 nothing starts.
  EXPECT_EQ(names(track_event(state, kIdle, kStart)), (Names{"session_end", "session_start"}));
  // A version 7 UUID stores its time as unsigned milliseconds since 1970, so a start one second
  // earlier has no valid id.
  AnalyticsState early = consenting_state();
  EXPECT_TRUE(record_usage_report(early, figures(), kIdle, WallTime{} - 1s).empty());
}

TEST(UsageEvents, the_payload_has_sorted_keys_an_rfc3339_time_and_a_version_7_session_id) {
  AnalyticsState state = consenting_state();
  // The quarter second shows in two places: the timestamp ends in .25 without a trailing zero, and
  // the id's first 48 bits, 018f34069efa, are 1714564800250 ms.
  auto events = record_usage_report(state, figures(), kLive, kStart + 250ms);
  ASSERT_EQ(events.size(), 2u);
  const SystemInfo& system = system_info();
  // The JSON object keeps its keys in byte order, which puts the "$" names before the letters. In
  // the id, the version digit 7 replaces the first half of a random byte, while 0xAB already
  // begins with the variant bits 10 and stays as it is. System version and architecture are taken
  // from the machine running the test.
  const std::string expected =
      R"({"api_key":"phc_key","distinct_id":"0123456789abcdef0123456789abcdef","event":"session_start",)"
      R"("properties":{"$app_version":"0.35.0","$lib":"lumvik","$os":"Linux","$os_version":")" + system.os_version +
      R"(","$process_person_profile":false,"$screen_height":1080,"$screen_width":1920,)"
      R"("$session_id":"018f3406-9efa-7bab-abab-abababababab","arch":")" + system.arch +
      R"(","custom_lights":2,"dmx_receiving":true,"fixture_profiles":["acme/spot-1"],"gpu":"llvmpipe",)"
      R"("language":"de","lights":12,"moving_heads":false,"replay_playing":false,"source":"live"},)"
      R"("timestamp":"2024-05-01T12:00:00.25Z"})";
  EXPECT_EQ(events[0].dump(), expected);
  EXPECT_EQ(events[1]["event"], "dmx_received");
}

TEST(UsageEvents, the_actions_keep_to_their_bounds) {
  struct Case {
    UsageEvent action;
    bool makes_event;
  };
  // The cases sit on both sides of the limits: 1 to 512 fixtures are accepted, 0 and 513 are not.
  // For render performance, 59 is too small a first figure and 60 is enough; the second must be
  // above 0 and not exceed the third, and the third may reach 1000 but not pass it.
  const Case cases[] = {
      {FixtureAdded{0}, false},
      {FixtureAdded{1}, true},
      {FixtureAdded{512}, true},
      {FixtureAdded{513}, false},
      {DescribePlanUsage{"no_plan", 12}, true},
      {DescribePlanUsage{"applied", 13}, false},
      {RenderPerformance{59, 10, 20}, false},
      {RenderPerformance{60, 0, 20}, false},
      {RenderPerformance{60, 10, 1000.5}, false},
      {RenderPerformance{60, 30, 20}, false},
      {RenderPerformance{60, 10, std::numeric_limits<double>::infinity()}, false},
      {RenderPerformance{60, 10, 1000}, true},
  };
  // Each case gets a fresh state, since an accepted render report would hold back the next one
  // whatever its figures.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    AnalyticsState state = consenting_state();
    record_usage_report(state, figures(), kIdle, kStart);
    auto events = track_usage_action(state, cases[i].action, kIdle, kStart + 1s);
    EXPECT_EQ(events.size(), cases[i].makes_event ? 1u : 0u) << "case " << i;
  }

  AnalyticsState state = consenting_state();
  record_usage_report(state, figures(), kIdle, kStart);
  auto plan = track_usage_action(state, DescribePlanUsage{"no_plan", 3}, kIdle, kStart);
  EXPECT_EQ(plan.at(0)["properties"]["outcome"], "no_plan");
  const RenderPerformance good{120, 8.5, 16};
  // The first report is accepted at 1000 s. Another 60 s later is too soon, while one at 1570 s,
  // 570 s after the accepted one, passes.
  EXPECT_EQ(track_usage_action(state, good, kIdle, kStart + 1000s).size(), 1u);
  EXPECT_TRUE(track_usage_action(state, good, kIdle, kStart + 1060s).empty());
  EXPECT_TRUE(track_usage_action(state, good, kIdle, kStart + 400s).empty());  // backwards: not passed
  EXPECT_EQ(track_usage_action(state, good, kIdle, kStart + 1570s).size(), 1u);
  EXPECT_EQ(names(track_usage_action(state, RendererStartFailed{}, kIdle, kStart)), Names{"renderer_start_failed"});
  // The failure is reported once in a session, so the repeat makes no event.
  EXPECT_TRUE(track_usage_action(state, RendererStartFailed{}, kIdle, kStart).empty());
}

TEST(UsageEvents, the_heartbeat_adds_its_event_only_while_active) {
  AnalyticsState state = consenting_state();
  record_usage_report(state, figures(), kIdle, kStart);
  // The session exists, but with neither DMX nor replay running the round stays silent.
  EXPECT_TRUE(heartbeat_round(state, kIdle, kStart + 600s).empty());
  // The round handles the tick's milestones first, so replay_started comes before the heartbeat.
  EXPECT_EQ(names(heartbeat_round(state, kNoFailure | kReplayPlayingBit, kStart + 1200s)),
            (Names{"replay_started", "heartbeat"}));
}

TEST(UsageReportCleaning, keeps_library_profiles_and_bounds_texts_and_numbers) {
  Usage usage;
  // Only "acme/x" survives, and its duplicate is merged. The others fail on the "user" prefix,
  // capitals, a second slash, a length of 81, the "..", a missing slash or an empty side.
  usage.fixture_profiles = {"user/my-light", "Acme/X", "acme/x/y", "acme/x", "acme/x", "acme/" + std::string(76, 'a'),
                            "acme/..x", "acme", "/x", "acme/"};
  // The tab is removed before the text is cut: counted in, it would leave 119 letters instead of
  // 120.
  usage.gpu = "\t" + std::string(199, 'g');
  // Of these characters only the letters and the hyphen are kept, which joins the "q" to the
  // language.
  usage.language = "en-US;q=0.9";
  usage.screen_width = 30000;
  usage.screen_height = 20000;
  usage.lights = 5;
  // There cannot be more custom lights than lights, so 12 is lowered to 5.
  usage.custom_lights = 12;
  const UsageReport report = clean_usage(usage);
  EXPECT_EQ(report.fixture_profiles, std::vector<std::string>{"acme/x"});
  EXPECT_EQ(report.gpu, std::string(120, 'g'));
  EXPECT_EQ(report.language, "en-USq");
  EXPECT_EQ(report.screen_width, 20000u);
  EXPECT_EQ(report.screen_height, 20000u);
  EXPECT_EQ(report.custom_lights, 5u);

  Usage many;
  // Added from 300 downwards so that the order of steps shows: cutting to 200 before sorting would
  // have lost "m/1".
  for (int i = 300; i > 0; --i) many.fixture_profiles.push_back("m/" + std::to_string(i));
  const auto kept = clean_usage(many).fixture_profiles;
  ASSERT_EQ(kept.size(), 200u);
  EXPECT_EQ(kept.front(), "m/1");
  EXPECT_EQ(kept[1], "m/10");  // byte order, not numeric

  Usage wide;
  // The limit counts characters, not bytes. A cut after 120 bytes would split the first two-byte
  // character; this one keeps it whole and leaves 121 bytes.
  wide.gpu = std::string(119, 'x') + "\xC3\xA9\xC3\xA9";  // 121 characters, 2-byte last ones
  EXPECT_EQ(clean_usage(wide).gpu, std::string(119, 'x') + "\xC3\xA9");
}

}  // namespace
}  // namespace lumvik
