// Show switching against the program's real live side: the active-recording slot, the
// player, the DMX store and the Art-Net node in AppState.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/native/handlers/shows_ops.h"
#include "app/native/session/recording_session.h"
#include "app/native/session/show_switch.h"
#include "app/native/session/show_switch_live.h"
#include "app/native/state/app_state.h"
#include "app/native/state/update_state.h"
#include "app/native/tests/support/state_folder.h"
#include "core/files/tests/temp_folder.h"
#include "core/artnet/node_slots.h"
#include "core/dmx/dmx_sinks.h"
#include "core/net/udp_socket.h"
#include "core/recording/active_recording.h"
#include "core/recording/recording_file.h"
#include "core/shows/shows_store.h"
#include "core/tests/artnet/artnet_test_support.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::wait_for;

// Port 0 lets the system choose a free one. The probe closes on return, which releases the port
// for the node; if no socket can be opened the result is 0.
std::uint16_t free_port() {
  auto probe = open_plain_udp_socket(kLoopbackAddress, 0, 0);
  return probe ? probe->local_endpoint().port : 0;
}

// A node on a free loopback port, so a test never takes frames meant for a real one on 6454.
NodeStartOptions loopback_node(std::uint16_t port) {
  NodeStartOptions options;
  options.config.reply_broadcast = false;
  options.port = port;
  // Only the loopback interface is listed, so the node does not depend on the network adapters of
  // the machine running the test.
  options.list_interfaces = [] {
    return std::vector<NetInterface>{
        {"lo", kLoopbackAddress, Ipv4::from_octets(255, 0, 0, 0), std::nullopt, std::nullopt, true}};
  };
  return options;
}

// Holds a whole app and the live side that the show operations work through. The live side gets
// the options for loopback nodes on live_port, so a node it starts can be told from one a test
// started itself by the port.
class ShowSwitchLiveTest : public ::testing::Test {
 protected:
  ShowSwitchLiveTest()
      : live_port(free_port()),
        live(app, loopback_node(live_port)) {
    testing::load_shows(app);
    first_show = active();
  }
  // The node goes last and under its own mutex, after the replay and the recording have been
  // stopped.
  ~ShowSwitchLiveTest() override {
    stop_playback(app);
    (void)stop_recording(app);
    {
      std::lock_guard lock(app.node.mutex);
      app.node.node.reset();
    }
  }

  // A finished recording in the active show's folder, long enough to still play during the test.
  void make_recording(const std::string& file) {
    const fs::path folder = recordings_dir(app);
    fs::create_directories(folder);
    auto recording = create_recording_file(folder / file, RecordingMeta{file, "2024-01-01", "live", "0.35.0"});
    ASSERT_TRUE(recording);
    // 100 frames at 100 ms steps make 10 s, far longer than a test waits, so a replay that ends
    // was stopped and did not run out.
    for (int i = 0; i < 100; ++i) {
      append_live_frame(*recording, recording->started + std::chrono::milliseconds(100 * i), 1,
                        std::vector<std::uint8_t>{static_cast<std::uint8_t>(i + 1)});
    }
    ASSERT_TRUE(finish_recording(std::move(*recording), 10000));
  }

  // The lock lasts only until the end of this statement; the caller gets a copy of the id.
  std::string active() { return app.shows_store.lock()->index.active; }
  // Joins the active id and the number of shows into one text, so a single comparison shows that
  // neither has changed.
  std::string index_text() {
    return app.shows_store.with([](ShowsStore& store) {
      return store.index.active + "/" + std::to_string(store.index.shows.size());
    });
  }
  // The last frame is checked too: an empty set of universes alone would not show that the store
  // was fully reset.
  bool store_is_empty_and_live() {
    std::lock_guard lock(app.live->dmx_mutex);
    return app.live->dmx.source == DmxStoreSource::live && app.live->dmx.universes.empty() &&
           !app.live->dmx.last_frame.has_value();
  }
  std::size_t universes() {
    std::lock_guard lock(app.live->dmx_mutex);
    return app.live->dmx.universes.size();
  }
  static std::string error_of(const Result<void>& outcome) { return outcome ? "ok" : outcome.error().message; }

  testing::TempFolder temp;
  fs::path root = temp.path();
  AppState app{testing::paths_below(root)};
  UpdateState update{root / "skipped-update.txt", false};
  std::uint16_t live_port;
  AppShowSwitchLive live;
  std::string first_show;
};

TEST_F(ShowSwitchLiveTest, ASwitchDuringAReplayStopsThePlayerAndEmptiesTheStage) {
  // Switching to the show that is already active succeeds, with no replay loaded.
  ASSERT_EQ(error_of(switch_active_show(app, live, first_show)), "ok");
  ASSERT_EQ(error_of(create_show(app, live, "Gala", nullptr)), "ok");
  const std::string gala = active();
  ASSERT_NE(gala, first_show);

  // The same id is listed twice on purpose. The first pass goes from Gala to the first show, the
  // second from the first show to itself, and both must stop the replay.
  for (const std::string& id : {first_show, first_show}) {  // the second time to the show already active
    SCOPED_TRACE(active() + " -> " + id);
    make_recording("Set.lumvikrec");
    ASSERT_EQ(error_of(play_recording(app, "Set.lumvikrec")), "ok");
    // The replay has to reach the store first, or finding it empty after the switch would prove
    // nothing.
    ASSERT_TRUE(wait_for([&] { return universes() == 1; }));

    const auto revision = app.shows_store.lock()->revision;
    ASSERT_EQ(error_of(switch_active_show(app, live, id)), "ok");
    EXPECT_EQ(active(), id);
    // Each switch counts as exactly one change, even when the active show stays the same.
    EXPECT_EQ(app.shows_store.lock()->revision, revision + 1);
    EXPECT_FALSE(loaded_playback_status(app));
    EXPECT_TRUE(store_is_empty_and_live());
    // 150 ms is longer than the 100 ms between two frames, so a player still running would have
    // written again by now.
    std::this_thread::sleep_for(150ms);  // a stopped player writes nothing more
    EXPECT_TRUE(store_is_empty_and_live());
  }
}

TEST_F(ShowSwitchLiveTest, ASwitchWhileRecordingIsRefusedAndTheRecordingRunsOn) {
  ASSERT_EQ(error_of(create_show(app, live, "Gala", nullptr)), "ok");
  const std::string gala = active();
  ASSERT_TRUE(start_recording(app, update, "Gig", "2024-05-01T10:00:00Z"));
  const std::string before = index_text();
  const auto revision = app.shows_store.lock()->revision;

  // Switching, creating and deleting all change the active show here, so all three are refused
  // with the same text.
  EXPECT_EQ(error_of(switch_active_show(app, live, first_show)), "Stop recording before changing shows.");
  EXPECT_EQ(error_of(create_show(app, live, "Late", nullptr)), "Stop recording before changing shows.");
  EXPECT_EQ(error_of(delete_show(app, live, gala, false)), "Stop recording before changing shows.");
  // The refusal has to come before anything is touched: neither the index nor its revision may
  // move.
  EXPECT_EQ(index_text(), before);
  EXPECT_EQ(app.shows_store.lock()->revision, revision);

  // The slot was let go: live frames still reach the recording.
  make_live_dmx_sink(app.live)(0, std::vector<std::uint8_t>{9});
  auto progress = recording_progress(app);
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->frames, 1u);
  auto summary = stop_recording(app);
  ASSERT_TRUE(summary) << summary.error().message;
  // The recording stays in the folder of the show it was started in.
  EXPECT_EQ(fs::path(summary->path).parent_path(), root / "Recordings" / gala);
  EXPECT_EQ(error_of(switch_active_show(app, live, first_show)), "ok");
}

TEST_F(ShowSwitchLiveTest, DeletingTheActiveShowRestartsTheNodeOnLive) {
  // The old node gets a port of its own, so the port alone tells later whether the node was
  // replaced.
  const std::uint16_t old_port = free_port();
  start_node(app.node, app.node_error, app.live, loopback_node(old_port));
  // Reads the port from the name of the node's first socket, as the text after the last colon. The
  // node's mutex is held while the name is read.
  const auto node_label = [&] {
    std::lock_guard lock(app.node.mutex);
    if (!app.node.node) return std::string("none");
    const std::string& label = app.node.node->socket_names().front();
    return label.substr(label.rfind(':') + 1);  // the port
  };
  ASSERT_EQ(node_label(), std::to_string(old_port));
  ASSERT_EQ(error_of(create_show(app, live, "Gala", nullptr)), "ok");
  const std::string gala = active();
  EXPECT_EQ(node_label(), std::to_string(old_port));  // a plain switch leaves the node alone

  make_recording("Set.lumvikrec");
  ASSERT_EQ(error_of(play_recording(app, "Set.lumvikrec")), "ok");
  // Deleting the show must find a replay that is really writing, so that both the player and the
  // node have something to give up.
  ASSERT_TRUE(wait_for([&] { return universes() == 1; }));

  ASSERT_EQ(error_of(delete_show(app, live, gala, true)), "ok");
  EXPECT_EQ(active(), first_show);
  EXPECT_FALSE(loaded_playback_status(app));
  EXPECT_TRUE(store_is_empty_and_live());
  // The node now has the port from the live side's options, so it was started anew and is not the
  // old one.
  EXPECT_EQ(node_label(), std::to_string(live_port));

  // The new node feeds the live store.
  auto controller = open_plain_udp_socket(kLoopbackAddress, 0, 2000);
  ASSERT_TRUE(controller);
  const auto frame = test::art_dmx(3, {1, 2, 3});
  // UDP promises no delivery, so the frame is sent again on each try until it shows in the store.
  // Repeats go to the same universe, so the count stays at 1.
  ASSERT_TRUE(wait_for([&] {
    (void)controller->send_to(Endpoint{kLoopbackAddress, live_port}, frame);
    return universes() == 1;
  }));
  // Taken only after the wait, because universes() locks the same mutex on each try.
  std::lock_guard lock(app.live->dmx_mutex);
  EXPECT_EQ(app.live->dmx.universes.at(3).data[2], 3);
}

}  // namespace
}  // namespace lumvik
