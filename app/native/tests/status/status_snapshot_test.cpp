// The status snapshot's JSON form: key order, compact, null for absent parts, and the
// time rules it applies.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/native/status/status_builder.h"
#include "core/artnet/node_status.h"
#include "core/base/version.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The first half compares the whole output as text for a nearly default snapshot. The second fills
// the optional parts and compares them one by one, so a failure points at the part that changed.
TEST(StatusSnapshot, writes_every_key_in_order_as_compact_json) {
  StatusSnapshot empty;
  // Parsed as ordered_json because plain nlohmann::json sorts its keys: "bind" would then come
  // before "shortName", and the text comparison below would fail.
  empty.config = nlohmann::ordered_json::parse(
      R"({"shortName":"lumvik","portAddresses":[0,1,2,3],"bind":{"mode":"shared"},"replyBroadcast":true,"styleVisual":false})");
  empty.app_version = "0.35.0";
  empty.recordings_dir = "/home/u/Documents/lumvik/Recordings/default";
  empty.shows = {{"default", "My show"}};
  empty.active_show = "default";
  // Compared as text, not as parsed JSON, so a moved key or an added space fails too. Fields the
  // test leaves alone pin their defaults here, such as keepInMenuBar true and showsRev 0.
  EXPECT_EQ(status_to_json(empty),
            R"({"node":null,"nodeError":null,"config":{"shortName":"lumvik","portAddresses":[0,1,2,3],)"
            R"("bind":{"mode":"shared"},"replyBroadcast":true,"styleVisual":false},"platform":"linux","source":"live",)"
            R"("recording":null,"playback":null,"recordingsDir":"/home/u/Documents/lumvik/Recordings/default",)"
            R"("shows":[{"id":"default","name":"My show"}],"activeShow":"default","showsRev":0,"appVersion":"0.35.0",)"
            R"("analyticsConsent":null,"crashReportsConsent":null,"reportsEnabled":true,"pendingCrash":false,)"
            R"("keepInMenuBar":true,"seenLive":false,"guide":null,"miniPinned":false,"musicSupported":false,)"
            R"("recordMusic":false,"musicOffsetMs":0})");

  StatusSnapshot full = empty;
  NodeStatus node;
  node.running = true;
  // One count that is not zero shows that the enum's index reaches its own key: wrong_id must come
  // out as "wrongId":2 while the other reasons stay 0.
  node.drops[static_cast<std::size_t>(DropReason::wrong_id)] = 2;
  full.node = to_json(node);
  full.node_error = NodeErrorStatus{"port_in_use", "UDP port 6454 is in use"};
  full.source = "replay";
  // An empty file name and absent music are told apart: "" stays an empty string, std::nullopt
  // becomes null.
  full.recording = RecordingStatus{"Set", "", 1500, 42, std::nullopt};
  full.playback = PlaybackStatus{"Old", "Old.lumvikrec", 250, 9000, true, false, 1.5, false, false};
  full.shows_rev = 3;
  // Consent has three states. The empty snapshot gave null, and false here must come out as false,
  // not fall back to null.
  full.analytics_consent = false;
  full.crash_reports_consent = true;
  full.pending_crash = true;
  full.guide = Guide{true, {"move"}};
  full.music_offset_ms = -250;
  // Parsed into an ordered_json again, so each dump() below keeps the order in which the keys were
  // written and back() is the last of them.
  const auto json = nlohmann::ordered_json::parse(status_to_json(full));
  EXPECT_EQ(json["node"].dump(),
            R"({"running":true,"sockets":[],"advertisedIp":null,"polls":0,"lastPollMsAgo":null,"repliesSent":0,)"
            R"("controllers":[],"universes":[],"sameIpAsController":false,"duplicateFrames":0,"errors":[],)"
            R"("drops":{"shortHeader":0,"wrongId":2,"unknownOpcode":0,"lengthOutOfRange":0,"lengthPastDatagram":0,)"
            R"("tooManyUniverses":0}})");
  EXPECT_EQ(json["nodeError"].dump(), R"({"code":"port_in_use","message":"UDP port 6454 is in use"})");
  EXPECT_EQ(json["recording"].dump(), R"({"name":"Set","file":"","elapsedMs":1500,"frames":42,"music":null})");
  EXPECT_EQ(json["playback"].dump(),
            R"({"name":"Old","file":"Old.lumvikrec","positionMs":250,"durationMs":9000,"playing":true,)"
            R"("looping":false,"speed":1.5,"finished":false,"music":false})");
  EXPECT_EQ(json["guide"].dump(), R"({"dismissed":true,"done":["move"]})");
  EXPECT_EQ(json["analyticsConsent"], false);
  EXPECT_EQ(json["musicOffsetMs"], -250);
  EXPECT_EQ(json.back(), -250);  // the last key
}

TEST(StatusSnapshot, counts_whole_milliseconds) {
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  // Cut off, not rounded: 1,999,999 ns is 1.999999 ms and counts as 1, not 2.
  EXPECT_EQ(whole_ms_between(t0, t0 + nanoseconds(1'999'999)), 1u);
  EXPECT_EQ(whole_ms_between(t0, t0 + milliseconds(1500)), 1500u);
  // An end 5 ms before the start gives 0 instead of a negative or wrapped count.
  EXPECT_EQ(whole_ms_between(t0 + milliseconds(5), t0), 0u);
}

TEST(StatusSnapshot, builds_from_the_application_state) {
  testing::TestApp app;
  // Both values differ from the snapshot's own defaults (true and 0), so a builder that left the
  // preferences out would fail below.
  app.state.preferences.with([](Preferences& p) {
    p.keep_in_menu_bar = false;
    p.music_offset_ms = -40;
  });
  app.state.mini_pinned = true;
  const auto json = nlohmann::ordered_json::parse(status_to_json(build_status_snapshot(app.state)));
  EXPECT_EQ(json["platform"], "linux");
  EXPECT_EQ(json["appVersion"], std::string(kAppVersion));
  EXPECT_EQ(json["keepInMenuBar"], false);
  EXPECT_EQ(json["musicOffsetMs"], -40);
  EXPECT_EQ(json["miniPinned"], true);
  EXPECT_EQ(json["reportsEnabled"], true);
  EXPECT_EQ(json["node"], nullptr);
}

// The node, its start error and the recording are one moment's picture with the replay:
// while the player slot is busy, the builder already holds the three locks before it.
TEST(StatusSnapshot, holds_the_earlier_locks_while_it_waits_for_the_player_slot) {
  testing::TestApp app;
  // Taken before the builder starts, so the builder can't get past the player slot until this lock
  // is given back.
  auto player = app.state.player.lock();
  // The async policy forces a thread of its own. A deferred call would run only inside get(), and
  // the wait below would never see its locks.
  auto built = std::async(std::launch::async, [&] { return build_status_snapshot(app.state); });

  // Probes from this thread, which must not own the mutex itself, as try_lock on a mutex one
  // already owns is undefined. A successful probe unlocks at once so that it doesn't block the
  // builder.
  const auto held = [](std::mutex& mutex) {
    if (!mutex.try_lock()) return true;
    mutex.unlock();
    return false;
  };
  // The 10 s bound lets a builder that never takes the lock fail the checks below instead of
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Only the recording lock is waited for. The two node locks are checked straight after without a
  // wait, so the test counts on the builder taking them first.
  while (!held(app.state.live->recording_mutex) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_TRUE(held(app.state.node.mutex));
  EXPECT_TRUE(held(app.state.node_error.mutex));
  EXPECT_TRUE(held(app.state.live->recording_mutex));
  // A zero wait only asks for the state: timeout means that the builder is still running, held up
  // at the player slot.
  EXPECT_EQ(built.wait_for(milliseconds(0)), std::future_status::timeout);

  { auto released = std::move(player); }
  // get() returns only when the builder has ended, so it has to come before the checks that the
  // locks are free again.
  EXPECT_EQ(built.get().playback, std::nullopt);
  EXPECT_FALSE(held(app.state.node.mutex));
  EXPECT_FALSE(held(app.state.live->recording_mutex));
}

}  // namespace
}  // namespace lumvik
