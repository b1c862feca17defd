/*
 * Drives recording, replay, deletion and import through the session functions and checks what they
 * do to the shared DMX store and to the active show's folder. Live frames enter through the live
 * sink and end up in a file, which a replay writes back into the store. Recording and replay
 * exclude each other, so many tests check the refusal text as well as the state left behind. The
 * fixture loads the shows first, since the recordings folder depends on the active show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/native/session/node_session.h"
#include "app/native/session/recording_session.h"
#include "app/native/state/app_state.h"
#include "app/native/state/update_state.h"
#include "app/native/tests/support/state_folder.h"
#include "core/files/tests/temp_folder.h"
#include "core/dmx/dmx_sinks.h"
#include "core/recording/active_recording.h"
#include "core/recording/recording_file.h"
#include "core/shows/shows_store.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

class RecordingSession : public ::testing::Test {
 protected:
  RecordingSession() {
    testing::load_shows(app);
    folder = recordings_dir(app);
  }
  // A test may end with a replay or a recording still running. Both are stopped here, while the
  // app and its temporary folder still exist.
  ~RecordingSession() override {
    stop_playback(app);
    (void)stop_recording(app);
  }

  // A finished recording in the active show's folder: universe 1 changing every 10 ms.
  void make_recording(const std::string& file, int frames) {
    fs::create_directories(folder);
    auto recording = create_recording_file(folder / file, RecordingMeta{file, "2024-01-01", "live", "0.35.0"});
    ASSERT_TRUE(recording);
    for (int i = 0; i < frames; ++i) {
      // The value i + 1 changes with every frame, because a repeated frame would not be stored.
      // Past 255 it wraps to 0, which still differs from the frame before.
      append_live_frame(*recording, recording->started + std::chrono::milliseconds(10 * i), 1,
                        std::vector<std::uint8_t>{static_cast<std::uint8_t>(i + 1)});
    }
    // The length runs one step past the last frame: 5 frames lie at 0 to 40 ms and give 50 ms.
    ASSERT_TRUE(finish_recording(std::move(*recording), static_cast<std::uint32_t>(10 * frames)));
  }

  DmxStoreSource source() {
    std::lock_guard lock(app.live->dmx_mutex);
    return app.live->dmx.source;
  }
  std::size_t universes() {
    std::lock_guard lock(app.live->dmx_mutex);
    return app.live->dmx.universes.size();
  }
  // An empty text means success, so a comparison with a message also fails when the call was not
  // refused.
  static std::string refusal(const Result<void>& outcome) { return outcome ? "" : outcome.error().message; }

  // Each of these members is built from the ones above it, so their order must stay. The folder is
  // filled in by the constructor, once the shows are loaded.
  testing::TempFolder temp;
  fs::path root = temp.path();
  AppState app{testing::paths_below(root)};
  UpdateState update{root / "skipped-update.txt", false};
  fs::path folder;
};

TEST_F(RecordingSession, RecordsLiveFramesAndFinishesAtStop) {
  ASSERT_TRUE(start_recording(app, update, "  Gig  ", "2024-05-01T10:00:00Z"));
  EXPECT_EQ(refusal(start_recording(app, update, "Again", "c")), "Already recording.");
  EXPECT_EQ(refusal(play_recording(app, "Gig.lumvikrec")), "Stop recording before playing a show.");

  DmxSink live = make_live_dmx_sink(app.live);
  live(0, std::vector<std::uint8_t>{1, 2, 3});
  live(0, std::vector<std::uint8_t>{1, 2, 3});  // a repeat: stored once
  live(1, std::vector<std::uint8_t>{4});
  auto progress = recording_progress(app);
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->name, "Gig");
  EXPECT_EQ(progress->file, "Gig.lumvikrec");
  // Three frames were sent, but the repeat on universe 0 does not count.
  EXPECT_EQ(progress->frames, 2u);
  EXPECT_TRUE(list_recordings(app).empty());  // the recording in progress is left out

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto summary = stop_recording(app);
  ASSERT_TRUE(summary) << summary.error().message;
  EXPECT_EQ(summary->file, "Gig.lumvikrec");
  EXPECT_EQ(summary->meta.name, "Gig");
  EXPECT_EQ(summary->meta.source, "live");
  EXPECT_EQ(summary->frames, 4u);  // two frames and their closing frames
  EXPECT_EQ(summary->port_addresses, (std::vector<std::uint16_t>{0, 1}));
  EXPECT_FALSE(recording_progress(app));
  auto again = stop_recording(app);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message, "Not recording.");

  auto listed = list_recordings(app);
  ASSERT_EQ(listed.size(), 1u);
  // The summary given at the stop must equal the one the list gives for the same file.
  EXPECT_EQ(listed[0], *summary);

  // Both blank names become Show. The second recording finds that file name taken and gets a
  // number, so no recording is overwritten.
  for (const char* blank : {"", "   "}) {
    ASSERT_TRUE(start_recording(app, update, blank, "c"));
    auto blank_summary = stop_recording(app);
    ASSERT_TRUE(blank_summary);
    EXPECT_EQ(blank_summary->meta.name, "Show");
  }
  EXPECT_TRUE(fs::exists(folder / "Show.lumvikrec"));
  EXPECT_TRUE(fs::exists(folder / "Show (2).lumvikrec"));

  update.installing = true;
  EXPECT_EQ(refusal(start_recording(app, update, "Gig", "c")), "lumvik is installing an update and will restart.");
}

TEST_F(RecordingSession, ReplayTakesOverTheStoreUntilLiveIsBack) {
  make_recording("Set.lumvikrec", 5);
  EXPECT_EQ(refusal(playback(app, "play", std::nullopt)), "Nothing is playing.");
  // With nothing loaded even an unknown action gets this answer, since the check for a replay
  // comes first. The same action is named as unknown further down, once a replay is loaded.
  EXPECT_EQ(refusal(playback(app, "jump", std::nullopt)), "Nothing is playing.");

  ASSERT_TRUE(play_recording(app, "Set.lumvikrec"));
  EXPECT_EQ(source(), DmxStoreSource::replay);
  // Waits at most about a second for a recording of 50 ms. A finished replay stays loaded, so its
  // status can still be read.
  for (int i = 0; i < 200 && !loaded_playback_status(app)->finished; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto status = loaded_playback_status(app);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->finished);
  EXPECT_EQ(status->file, "Set.lumvikrec");
  EXPECT_EQ(status->duration_ms, 50u);
  {
    std::lock_guard lock(app.live->dmx_mutex);
    EXPECT_EQ(app.live->dmx.universes.at(1).data[0], 5);  // the last frame stays on the stage
  }
  // Live frames are ignored during a replay.
  make_live_dmx_sink(app.live)(7, std::vector<std::uint8_t>{1});
  // Only the replay's universe 1 is there; universe 7 was not added.
  EXPECT_EQ(universes(), 1u);

  EXPECT_EQ(refusal(start_recording(app, update, "Gig", "c")), "Go back to live before recording.");
  EXPECT_EQ(refusal(playback(app, "jump", std::nullopt)), "unknown playback action jump");

  // The rows run in order on one replay, so each expects what the rows before it left. Seeking is
  // held within the recording: -5 gives 0, 1e12 gives the end at 50, and 20.9 is cut to 20. For
  // loop, any value here but zero turns it on and no value turns it off. A speed of 200 is held at
  // 100, and no value goes back to 1.
  struct Case {
    const char* action;
    std::optional<double> value;
    std::uint32_t position;
    bool looping;
    double speed;
  } cases[] = {
      {"pause", std::nullopt, 50, false, 1},
      {"seek", -5, 0, false, 1},
      {"seek", 1e12, 50, false, 1},
      {"seek", 20.9, 20, false, 1},
      {"loop", 1, 20, true, 1},
      {"loop", 0, 20, false, 1},
      {"loop", 0.5, 20, true, 1},
      {"loop", std::nullopt, 20, false, 1},
      {"speed", 200, 20, false, 100},
      {"speed", std::nullopt, 20, false, 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(playback(app, c.action, c.value)) << c.action;
    auto after = loaded_playback_status(app);
    EXPECT_EQ(after->position_ms, c.position) << c.action;
    EXPECT_EQ(after->looping, c.looping) << c.action;
    EXPECT_EQ(after->speed, c.speed) << c.action;
  }

  stop_playback(app);
  EXPECT_FALSE(loaded_playback_status(app));
  EXPECT_EQ(source(), DmxStoreSource::live);
  // Stopping also empties the store, so the replay's last frame does not stay behind as if it were
  // live.
  EXPECT_EQ(universes(), 0u);
  stop_playback(app);  // without a replay it still succeeds
  EXPECT_TRUE(start_recording(app, update, "Gig", "c"));
}

TEST_F(RecordingSession, ActivityCountsAReplayAsPlayingOnlyWhileItPlays) {
  make_recording("Long.lumvikrec", 500);  // 5 s: still playing while the test looks
  ASSERT_TRUE(play_recording(app, "Long.lumvikrec"));
  std::uint32_t flags = 0;
  // The player needs a moment to start, so the flag is polled for up to about a second, well
  // within the 5 s of the recording.
  for (int i = 0; i < 200 && (flags & 0x10000u) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    flags = activity_flags(app);
  }
  EXPECT_EQ(flags & 0xFFu, 1u);
  // One mask checks two bits: 0x10000 must be set and 0x100 must be clear.
  EXPECT_EQ(flags & 0x10100u, 0x10000u);  // a replay, not live DMX

  ASSERT_TRUE(playback(app, "pause", std::nullopt));
  // A paused replay is still loaded but no longer counts as playing.
  EXPECT_EQ(activity_flags(app) & 0x10000u, 0u);
}

TEST_F(RecordingSession, ADamagedRecordingLeavesTheReplayPlaying) {
  make_recording("Set.lumvikrec", 200);
  std::ofstream(folder / "Broken.lumvikrec") << "LUMVIK";
  ASSERT_TRUE(play_recording(app, "Set.lumvikrec"));
  // The new recording is read before the old replay is given up, so a file that cannot be read
  // leaves the player and the store as they were.
  EXPECT_EQ(refusal(play_recording(app, "Broken.lumvikrec")), "unexpected end of file");
  // This path leads out of the folder and is refused by its name alone, before any file is looked
  // for.
  EXPECT_EQ(refusal(play_recording(app, "../Set.lumvikrec")), "invalid recording name");
  EXPECT_EQ(refusal(play_recording(app, "Missing.lumvikrec")), "No such file or directory");
  auto status = loaded_playback_status(app);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->file, "Set.lumvikrec");
  EXPECT_EQ(source(), DmxStoreSource::replay);
}

TEST_F(RecordingSession, DeletesOnlyRecordingsWithTheirOwnFiles) {
  make_recording("Set.lumvikrec", 3);
  make_recording("Old.lumvikrec", 3);
  for (const char* companion : {"Old.lumvikrec.m4a", "Old.lumvikrec.m4a.part", "Old.lumvikrec.wav",
                                "Old.lumvikrec.wav.part", "Old.wav", "notes.txt"}) {
    std::ofstream(folder / companion) << "x";
  }
  ASSERT_TRUE(play_recording(app, "Set.lumvikrec"));
  EXPECT_EQ(refusal(delete_recording(app, "Set.lumvikrec")), "Stop playback before deleting this recording.");

  // A name must be a plain file name ending in .lumvikrec. The last entry shows that a companion
  // file cannot be deleted by itself.
  for (const char* bad : {"", "a/b", "a\\b", "..", "notes.txt", "Old.lumvikrec.json"}) {
    EXPECT_EQ(refusal(delete_recording(app, bad)), "invalid recording name") << bad;
  }
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));

  ASSERT_TRUE(delete_recording(app, "Old.lumvikrec"));
  for (const char* gone : {"Old.lumvikrec", "Old.lumvikrec.json", "Old.lumvikrec.m4a", "Old.lumvikrec.m4a.part",
                           "Old.lumvikrec.wav", "Old.lumvikrec.wav.part"}) {
    EXPECT_FALSE(fs::exists(folder / gone)) << gone;
  }
  EXPECT_TRUE(fs::exists(folder / "Old.wav"));  // not a file of this recording's naming

  // A missing recording is refused and its leftovers stay.
  std::ofstream(folder / "Gone.lumvikrec.json") << "{}";
  EXPECT_EQ(refusal(delete_recording(app, "Gone.lumvikrec")), "No such file or directory");
  EXPECT_TRUE(fs::exists(folder / "Gone.lumvikrec.json"));

  stop_playback(app);
  EXPECT_TRUE(delete_recording(app, "Set.lumvikrec"));
}

TEST_F(RecordingSession, ImportsACaptureIntoTheActiveShowsFolder) {
  std::ofstream(root / "club.capture.jsonl")
      << "{\"t\":100,\"op\":\"ArtDmx\",\"pa\":0,\"data\":\"AQI=\"}\n{\"t\":140,\"op\":\"ArtDmx\",\"pa\":0,\"data\":\"AQM=\"}\n";
  auto summary = import_capture(app, (root / "club.capture.jsonl").string(), "2024-05-01T10:00:00Z");
  ASSERT_TRUE(summary) << summary.error().message;
  // The whole ending .capture.jsonl is dropped from the name, not just the last part.
  EXPECT_EQ(fs::path(summary->path), folder / "club.lumvikrec");
  // Times count from the first line of the capture: 140 - 100 = 40 ms.
  EXPECT_EQ(summary->duration_ms, 40u);
  EXPECT_EQ(list_recordings(app).size(), 1u);
  // The explicit length keeps the zero byte inside the path. Built from the literal alone, the
  // string would end after the first letter.
  auto refused = import_capture(app, std::string("a\0b", 3), "c");
  EXPECT_FALSE(refused);
}

}  // namespace
}  // namespace lumvik
