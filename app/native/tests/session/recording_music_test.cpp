/*
 * Runs recordings with music through the real session functions and checks the files they leave. A
 * tone played into the test's PulseAudio server moves the music state from waiting to music.
 * Stopping the recording leaves a WAV beside it, which a background conversion replaces with an
 * M4A, while finishing at exit keeps the WAV as it is. Without a server the recording runs with no
 * music at all. The fixture stops playback, recording and conversions in that order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/native/session/recording_session.h"
#include "app/native/state/app_state.h"
#include "app/native/state/update_state.h"
#include "app/native/status/status_builder.h"
#include "app/native/tests/support/state_folder.h"
#include "audio/pulse/music_support.h"
#include "core/files/tests/temp_folder.h"
#include "support/test_pulse_server.h"
#include "support/tone_player.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TestPulseServer;
using testing::TonePlayer;

// Recording with the music preference on, against the test's own PulseAudio (or none).
class RecordingMusic : public ::testing::Test {
 protected:
  // Support is asked for here, after the server member has been built, and the answer is stored
  // for the app. A test without a server therefore gets false.
  explicit RecordingMusic(bool server_running = true) : server(server_running) {
    testing::load_shows(app);
    app.preferences.lock()->record_music = true;
    app.music_supported.store(music_server_answers(1000ms));
  }
  // The conversions come last because stopping a recording may start one.
  ~RecordingMusic() override {
    stop_playback(app);
    (void)stop_recording(app);
    app.music_conversions.stop_all();
  }

  // Empty in two cases: nothing is being recorded, or the recording has no music capture.
  std::optional<std::string> music_state() {
    auto snapshot = build_status_snapshot(app);
    return snapshot.recording ? snapshot.recording->music : std::nullopt;
  }
  // Polls every 20 ms and gives up with false at the limit. The condition is checked at least
  // once, even with a limit of zero.
  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  fs::path path(const std::string& name) { return recordings_dir(app) / name; }

  // The order of these members matters: the server and the folder are built before the app that
  // uses them and destroyed after it.
  TestPulseServer server;
  testing::TempFolder temp;
  AppState app{testing::paths_below(temp.path())};
  UpdateState update{temp.path() / "skipped-update.txt", false};
};

class RecordingMusicWithoutServer : public RecordingMusic {
 protected:
  RecordingMusicWithoutServer() : RecordingMusic(false) {}
};

TEST_F(RecordingMusicWithoutServer, RecordsNoMusicWhenNoServerAnswers) {
  EXPECT_FALSE(app.music_supported.load());
  EXPECT_FALSE(build_status_snapshot(app).music_supported);
  ASSERT_TRUE(start_recording(app, update, "Quiet", "c"));
  EXPECT_FALSE(music_state());  // no capture: null
  EXPECT_FALSE(app.music_capture.lock()->get());
  auto summary = stop_recording(app);
  ASSERT_TRUE(summary);
  EXPECT_FALSE(summary->music);
  EXPECT_FALSE(fs::exists(path("Quiet.lumvikrec.wav")));
}

TEST_F(RecordingMusic, RecordsTheMusicConvertsItAfterTheStopAndReplaysIt) {
  EXPECT_TRUE(build_status_snapshot(app).music_supported);
  ASSERT_TRUE(start_recording(app, update, "Set", "c"));
  EXPECT_EQ(music_state(), "waiting");
  {
    // The inner scope ends the tone before the recording is stopped.
    TonePlayer tone(1500, 300);
    EXPECT_TRUE(wait_for([&] { return music_state() == "music"; }, 5s));
  }
  auto summary = stop_recording(app);
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->music);  // the WAV lies beside the recording when the summary is made
  // The conversion runs after the stop has returned, so its result has to be waited for.
  EXPECT_TRUE(wait_for([&] { return fs::exists(path("Set.lumvikrec.m4a")); }, 20s)) << "never converted";
  EXPECT_FALSE(fs::exists(path("Set.lumvikrec.wav")));
  EXPECT_FALSE(fs::exists(path("Set.lumvikrec.m4a.part")));

  ASSERT_TRUE(play_recording(app, "Set.lumvikrec"));
  auto playback = loaded_playback_status(app);
  ASSERT_TRUE(playback);
  EXPECT_TRUE(playback->music);
}

TEST_F(RecordingMusic, AtExitStopsTheCaptureAndKeepsTheWavUnconverted) {
  ASSERT_TRUE(start_recording(app, update, "Late", "c"));
  {
    TonePlayer tone(1000, 0);
    EXPECT_TRUE(wait_for([&] { return music_state() == "music"; }, 5s));
  }
  finish_recording_at_exit(app);
  EXPECT_FALSE(app.music_capture.lock()->get());
  // Nothing may be left running here, because a conversion begun at exit would be cut off by the
  // end of the process. The WAV is kept instead.
  EXPECT_EQ(app.music_conversions.running(), 0u);
  EXPECT_TRUE(fs::exists(path("Late.lumvikrec")));
  EXPECT_TRUE(fs::exists(path("Late.lumvikrec.wav")));
  EXPECT_FALSE(fs::exists(path("Late.lumvikrec.m4a")));
  EXPECT_FALSE(fs::exists(path("Late.lumvikrec.m4a.part")));
}

}  // namespace
}  // namespace lumvik
