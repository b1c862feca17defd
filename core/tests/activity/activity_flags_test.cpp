/*
 * Pins down the activity word for each mix of DMX source, frame age, replay state and node error,
 * then the heartbeat's timing and its rule for adding events. The flag cases use a made-up clock
 * and callbacks, so they need no waiting; the heartbeat test runs a real thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/activity/activity_flags.h"
#include "core/activity/heartbeat.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;

TEST(ActivityFlags, WordFollowsSourceFramesReplayAndNodeError) {
  // One hour past the clock's epoch, so taking a frame's age away stays above zero.
  const auto now = std::chrono::steady_clock::time_point{} + 1h;
  struct Case {
    const char* name;
    DmxStoreSource source;
    std::optional<std::chrono::nanoseconds> frame_age;  // negative: the frame is "in the future"
    std::optional<bool> player;                        // nothing: no player loaded
    std::optional<std::string> node_error;
    std::uint32_t word;
    bool player_asked;
  };
  // The two live rows around 3 s fix the limit: 2.9 s still counts as recent, exactly 3.0 s does
  // not. player_asked also fixes that the player is queried only for a replay that has a frame.
  const Case cases[] = {
      {"nothing ever received, node running", DmxStoreSource::live, {}, {}, {}, 0xFF000000u, false},
      {"live frame 2.9 s ago", DmxStoreSource::live, 2900ms, {}, {}, 0xFF000100u, false},
      {"live frame 3.0 s ago", DmxStoreSource::live, 3000ms, {}, {}, 0xFF000000u, false},
      {"live frame later than now", DmxStoreSource::live, -5ms, {}, {}, 0xFF000100u, false},
      {"replay playing with frames", DmxStoreSource::replay, 10ms, true, {}, 0xFF010001u, true},
      {"replay paused", DmxStoreSource::replay, 10ms, false, {}, 0xFF000001u, true},
      {"replay chosen, no frame yet: player not asked", DmxStoreSource::replay, {}, true, {}, 0xFF000001u, false},
      {"node failed: port_in_use", DmxStoreSource::live, {}, {}, "port_in_use", 0x01000000u, false},
      {"node failed: address_not_available", DmxStoreSource::live, {}, {}, "address_not_available", 0x00000000u,
       false},
      {"node failed: io", DmxStoreSource::live, 1s, {}, "io", 0x02000100u, false},
  };
  for (const auto& c : cases) {
    LiveShared live;
    reset_dmx_store(live.dmx, c.source);
    // A negative age lands after now: -5ms gives now + 5 ms.
    if (c.frame_age) live.dmx.last_frame = now - *c.frame_age;
    bool asked = false;
    const ActivitySources sources{
        &live,
        [&] {
          asked = true;
          return c.player.value_or(false);
        },
        [&] { return c.node_error; }};
    EXPECT_EQ(activity_flags(sources, now), c.word) << c.name;
    EXPECT_EQ(asked, c.player_asked) << c.name;
  }
}

TEST(Heartbeat, RunsOneRoundPerPeriodAfterTheFirstPeriodAndAddsEventsOnlyWhenActive) {
  std::atomic<int> rounds{0};
  const auto started = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point first_round{};
  {
    std::jthread heartbeat([&](std::stop_token stop) {
      heartbeat_loop([&] {
        // The old value is compared, so just the first round stores its time.
        if (rounds++ == 0) first_round = std::chrono::steady_clock::now();
      }, 30ms, stop);
    });
    while (rounds < 3) std::this_thread::sleep_for(5ms);
  }
  // The jthread was stopped and joined at the end of the block, so first_round can be read without
  // a lock.
  EXPECT_GE(first_round - started, 30ms);

  EXPECT_TRUE(heartbeat_adds_event(0xFF000100u, true));
  EXPECT_TRUE(heartbeat_adds_event(0xFF010001u, true));
  // The same replay word as above without 0x00010000: a paused replay adds no event. The last
  // check shows that false as the second argument holds back even an active word.
  EXPECT_FALSE(heartbeat_adds_event(0xFF000001u, true));
  EXPECT_FALSE(heartbeat_adds_event(0xFF000100u, false));
}

}  // namespace
}  // namespace lumvik
