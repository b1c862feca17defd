#include <gtest/gtest.h>

#include <thread>

#include "app/native/session/recording_session.h"
#include "app/native/startup/program.h"
#include "core/dmx/dmx_sinks.h"
#include "core/recording/recording_file.h"
#include "core/shows/shows_store.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Exit, FinishesARunningRecordingWithItsElapsedLength) {
  testing::TestApp app;
  auto store = load_shows_store(app.state.paths.shows_dir, app.state.paths.recordings_root);
  ASSERT_TRUE(store) << store.error().message;
  *app.state.shows_store.lock() = std::move(*store);
  AppContext context;
  Program program(context);
  program.handle.store(&app.handle);

  ASSERT_TRUE(start_recording(app.state, app.update, "Gig", "2024-05-01T10:00:00Z"));
  make_live_dmx_sink(app.state.live)(0, std::vector<std::uint8_t>{1, 2, 3});
  std::this_thread::sleep_for(60ms);
  handle_exit(program);

  EXPECT_FALSE(recording_progress(app.state));  // the slot is empty: later frames are not recorded
  EXPECT_TRUE(app.update.installing.load());
  const fs::path file = recordings_dir(app.state) / "Gig.lumvikrec";
  EXPECT_TRUE(fs::exists(file.string() + ".json"));  // the summary beside it
  const auto listed = list_recordings(app.state);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_GE(listed[0].duration_ms, 60u);
  EXPECT_LT(listed[0].duration_ms, 60000u);
  EXPECT_EQ(listed[0].frames, 2u);  // the frame and its closing repeat at the exit time
  auto recording = read_recording(file);
  ASSERT_TRUE(recording) << recording.error().message;
  EXPECT_EQ(recording->frames.back().time_ms, listed[0].duration_ms);

  handle_exit(program);  // a second exit finds nothing to finish
  EXPECT_TRUE(fs::exists(file));
}

TEST(Exit, WithoutARecordingOnlyMarksTheUpdateInstalling) {
  testing::TestApp app;
  AppContext context;
  Program program(context);
  handle_exit(program);  // before the setup hook finished: nothing to do
  EXPECT_FALSE(app.update.installing.load());
  program.handle.store(&app.handle);
  handle_exit(program);
  EXPECT_TRUE(app.update.installing.load());
  EXPECT_FALSE(fs::exists(app.state.paths.recordings_root));
}

}  // namespace
}  // namespace lumvik
