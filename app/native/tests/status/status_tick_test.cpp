// The pump's status tick on the shell's side: the first live DMX marks seenLive once, and
// every tick sends the snapshot to every window.
#include <gtest/gtest.h>

#include "app/native/status/status_tick.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

TEST(StatusTick, sends_the_snapshot_to_every_window) {
  testing::TestApp app;
  app.state.mini_pinned = true;
  send_status(app.state, app.shell);
  const auto events = app.shell.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].window, "");  // emit_all
  EXPECT_EQ(events[0].name, "lumvik://status");
  EXPECT_EQ(nlohmann::json::parse(events[0].payload)["miniPinned"], true);
}

TEST(StatusTick, marks_seen_live_once_and_keeps_it_when_the_save_fails) {
  testing::TestApp app;
  mark_seen_live(app.state);
  EXPECT_TRUE(read_preferences(app.state.paths.preferences).seen_live);

  testing::TestApp blocked;
  std::filesystem::create_directories(blocked.state.paths.preferences.string() + ".tmp");
  mark_seen_live(blocked.state);
  EXPECT_TRUE(blocked.state.preferences.with([](const Preferences& p) { return p.seen_live; }));
  EXPECT_FALSE(std::filesystem::exists(blocked.state.paths.preferences));
}

}  // namespace
}  // namespace lumvik
