/*
 * Plays generated WAV files on a test PulseAudio server and checks that the position the player
 * reports agrees with what is heard. Two separate measurements meet on host time: a listener gives
 * the moment the tone starts to sound, and a polling thread gives the moment the position passed
 * the tone's place in the file. Tests that play start the server before they open the player. Some
 * remove or replace the sink to see how playback carries on, and the last one compares a light cue
 * with the beat it belongs to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/base/host_time.h"
#include "audio/playback/music_output.h"
#include "core/recording/player.h"
#include "support/audio_file.h"
#include "support/heard_audio.h"
#include "core/files/tests/temp_folder.h"
#include "support/test_pulse_server.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HeardAudio;
using testing::TempFolder;
using testing::TestPulseServer;

// Calls position() every 5 ms, as the player thread does, and keeps what it said when.
class PositionPoller {
 public:
  // The player is held by reference, so it must outlive this object; the tests declare the poller
  // after the music, which destroys it first.
  explicit PositionPoller(MusicPlayer& music) : thread_([this, &music] {
      while (!stop_) {
        auto position = music.position();
        {
          std::lock_guard lock(mutex_);
          // Times with no position leave no entry, so neighbours in the list can be more than 5 ms
          // apart.
          if (position) seen_.push_back({host_time_now_ns(), *position});
        }
        std::this_thread::sleep_for(5ms);
      }
    }) {}
  ~PositionPoller() { stop(); }
  // Can be called twice: after the first join the thread is no longer joinable, so the
  // destructor's call does nothing more. The readings stay, and the tests query them after
  // stopping.
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The host time at which the position first reached `ms`.
  std::optional<std::uint64_t> reached(double ms) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 1; i < seen_.size(); ++i) {
      // Needs one reading below `ms` and the next at or above it; a position that was already past
      // `ms` at the first reading gives nothing.
      if (seen_[i].second >= ms && seen_[i - 1].second < ms) {
        // Interpolates between the two readings, finer than the polling step: for 0 ms between
        // readings of -3 and 2, t is 3 / 5 = 0.6, so the answer lies 60% of the way between their
        // times.
        const double t = (ms - seen_[i - 1].second) / (seen_[i].second - seen_[i - 1].second);
        return seen_[i - 1].first + static_cast<std::uint64_t>(t * static_cast<double>(seen_[i].first - seen_[i - 1].first));
      }
    }
    return std::nullopt;
  }
  // The largest step between two readings, less the host time between them (ms).
  double largest_jump_ms() {
    std::lock_guard lock(mutex_);
    double worst = 0;
    for (std::size_t i = 1; i < seen_.size(); ++i) {
      const double wall = static_cast<double>(seen_[i].first - seen_[i - 1].first) / 1e6;
      // Zero when the position moves on with host time. A clock held for 80 ms gives about 80, and
      // a step backwards counts as well, through the absolute value.
      worst = std::max(worst, std::fabs(seen_[i].second - seen_[i - 1].second - wall));
    }
    return worst;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::pair<std::uint64_t, double>> seen_;
  // Declared last, so the flag, the mutex and the list exist before the thread starts using them.
  std::thread thread_;
};

// Positive when `b` is later. Both are converted before subtracting because an unsigned difference
// would wrap when `b` is earlier.
double ms_between(std::uint64_t a, std::uint64_t b) { return (static_cast<double>(b) - static_cast<double>(a)) / 1e6; }

// A file silent until `onset_s`, then a tone to its end.
fs::path music_file(const TempFolder& folder, int rate, double onset_s, double length_s) {
  // Only the rate is in the name, so a second file of the same rate in one folder would replace
  // the first.
  const fs::path path = folder / ("music-" + std::to_string(rate) + ".wav");
  testing::write_float_wav(path, rate, 2, static_cast<std::size_t>(length_s * rate), [=](std::size_t i, int) {
    return i < static_cast<std::size_t>(onset_s * rate) ? 0.0f : testing::tone(i, rate);
  });
  return path;
}

int sink_inputs(const TestPulseServer& server) {
  auto listed = server.pactl({"list", "short", "sink-inputs"});
  // The short listing has one line for each stream, so newlines are counted. -1 means pactl gave
  // no answer, which keeps a failed call from passing as "no streams".
  return listed ? static_cast<int>(std::count(listed->begin(), listed->end(), '\n')) : -1;
}

constexpr double kHeardWithinMs = 15;  // the sound against the clock

TEST(MusicOutput, ANegativeStartPlaysSilenceFirst) {
  TestPulseServer server;
  TempFolder folder;
  auto music = open_music_player(music_file(folder, 48000, 0, 4));
  ASSERT_TRUE(music);
  HeardAudio heard;
  std::this_thread::sleep_for(300ms);
  const std::uint64_t asked = host_time_now_ns();
  music->play_from(-2000);
  PositionPoller poller(*music);
  // Covers the 2 s of silence and leaves 600 ms for the tone to start and be heard.
  std::this_thread::sleep_for(2600ms);
  poller.stop();
  auto onset = heard.onset_after(asked);
  ASSERT_TRUE(onset);
  auto zero = poller.reached(0);
  ASSERT_TRUE(zero);
  EXPECT_NEAR(ms_between(asked, *onset), 2000, 100);  // after 2 s of silence
  // Stricter than the check above, which allows for start-up time: here the clock itself must
  // agree with the sound.
  EXPECT_NEAR(ms_between(*zero, *onset), 0, kHeardWithinMs);  // heard when the clock says 0
}

TEST(MusicOutput, StartsA44100FileAtTheAskedPosition) {
  TestPulseServer server;  // the sink runs at 48 kHz
  TempFolder folder;
  // Starting at 10 s leaves 100 ms of silence before the tone, so the poller can see the position
  // pass 10100. Counting the start at 48 kHz would give frame 480000, which is 10.88 s in this
  // file and already inside the tone.
  auto music = open_music_player(music_file(folder, 44100, 10.1, 11));
  ASSERT_TRUE(music);
  HeardAudio heard;
  std::this_thread::sleep_for(300ms);
  const std::uint64_t asked = host_time_now_ns();
  music->play_from(10000);
  PositionPoller poller(*music);
  std::this_thread::sleep_for(700ms);
  poller.stop();
  auto onset = heard.onset_after(asked);
  ASSERT_TRUE(onset);
  auto at = poller.reached(10100);
  ASSERT_TRUE(at);
  EXPECT_NEAR(ms_between(*at, *onset), 0, kHeardWithinMs);  // the tone at 10.1 s sounds then
  EXPECT_LT(ms_between(asked, *onset), 400);
}

TEST(MusicOutput, WithoutASinkFollowsHostTimeAndTakesASinkAddedLater) {
  TestPulseServer server;
  // Takes away the server's sink, so playback has to begin with nothing to play on.
  ASSERT_TRUE(server.pactl({"unload-module", "module-null-sink"}));
  TempFolder folder;
  auto music = open_music_player(music_file(folder, 48000, 2.0, 4));
  ASSERT_TRUE(music);
  music->play_from(0);
  PositionPoller poller(*music);
  auto before = music->position();
  const std::uint64_t from = host_time_now_ns();
  std::this_thread::sleep_for(600ms);
  auto after = music->position();
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(*after - *before, ms_between(from, host_time_now_ns()), 20);  // on host time
  EXPECT_EQ(sink_inputs(server), 0);

  ASSERT_GE(server.load_null_sink(testing::kTestSink, 48000), 0);
  ASSERT_TRUE(server.set_default_sink(testing::kTestSink));
  const auto added = std::chrono::steady_clock::now();
  // Made only now, once there is a sink to listen to.
  HeardAudio heard;
  while (sink_inputs(server) < 1 && std::chrono::steady_clock::now() - added < 2s) std::this_thread::sleep_for(10ms);
  // 250 ms, and what the polling through pactl adds on a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - added, 250ms + 250ms) << "playback did not restart on the new sink";
  // About 600 ms had played when the sink was added and the tone comes at 2000 ms, so this wait
  // reaches past its onset.
  std::this_thread::sleep_for(1800ms);
  poller.stop();
  // The restart keeps the position; the clock waits only for the new stream's first frame
  // to be heard (its 80 ms of buffer, and connecting on a busy machine).
  EXPECT_LT(poller.largest_jump_ms(), 200);
  auto onset = heard.onset_after();
  ASSERT_TRUE(onset);
  auto at = poller.reached(2000);
  ASSERT_TRUE(at);
  EXPECT_NEAR(ms_between(*at, *onset), 0, 23);  // restarted at the current position, within a DMX frame
}

TEST(MusicOutput, RestartsWhenTheSinksRateChanges) {
  TestPulseServer server;
  TempFolder folder;
  auto music = open_music_player(music_file(folder, 48000, 0, 6));
  ASSERT_TRUE(music);
  music->play_from(0);
  PositionPoller poller(*music);
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(server.pactl({"unload-module", "module-null-sink"}));
  // The sink returns under the same name, so only its rate tells the player that something is
  // different.
  ASSERT_GE(server.load_null_sink(testing::kTestSink, 44100), 0);
  ASSERT_TRUE(server.set_default_sink(testing::kTestSink));
  const auto changed = std::chrono::steady_clock::now();
  bool restarted = false;
  while (!restarted && std::chrono::steady_clock::now() - changed < 2s) {
    auto inputs = server.pactl({"list", "sink-inputs"});
    // The file is at 48 kHz, so a stream listed at 44100 Hz must have been made for the new sink's
    // rate.
    restarted = inputs && inputs->find("44100Hz") != std::string::npos;
    if (!restarted) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(restarted) << "no stream at the new rate";
  EXPECT_LT(std::chrono::steady_clock::now() - changed, 250ms + 250ms);
  // Lets the poller collect readings from after the restart, so the jump check covers both sides
  // of it.
  std::this_thread::sleep_for(300ms);
  poller.stop();
  EXPECT_LT(poller.largest_jump_ms(), 200);
}

TEST(MusicOutput, RunsOnPastTheEndAndSaysNothingAfterPause) {
  TestPulseServer server;
  TempFolder folder;
  auto music = open_music_player(music_file(folder, 48000, 0, 0.3));
  ASSERT_TRUE(music);
  EXPECT_FALSE(music->position());
  const std::uint64_t asked = host_time_now_ns();
  music->play_from(0);
  std::this_thread::sleep_for(1200ms);
  auto position = music->position();
  ASSERT_TRUE(position);
  // After 1200 ms the position should be near 1200, although the file ended at 300; the 120 ms
  // allow for the start.
  EXPECT_NEAR(*position, ms_between(asked, host_time_now_ns()), 120);  // on in real time past 300 ms
  music->pause();
  EXPECT_FALSE(music->position());
}

TEST(MusicOutput, AFileThatCannotBeReadGivesNoPlayer) {
  TempFolder folder;
  std::ofstream(folder / "broken.m4a") << "not music";
  EXPECT_FALSE(open_music_player(folder / "broken.m4a"));
  EXPECT_FALSE(open_music_player(folder / "missing.m4a"));
}

TEST(MusicOutput, TheReplaysDmxFollowsTheMusicLessTheOffset) {
  TestPulseServer server;
  TempFolder folder;
  // The light cue at 1000 ms; the music's beat 150 ms later in its file.
  auto music = open_music_player(music_file(folder, 48000, 1.15, 3));
  ASSERT_TRUE(music);
  auto recording = std::make_shared<Recording>();
  recording->meta.name = "Offset";
  // The music runs 150 ms ahead of the lights: when the file is at its beat, 1150 ms, the
  // recording is at 1000 ms and the frame with 255 is due.
  recording->frames = {{0, 1, {0}}, {1000, 1, {255}}, {2500, 1, {0}}};
  std::mutex mutex;
  std::optional<std::uint64_t> cue_sent;
  HeardAudio heard;
  std::this_thread::sleep_for(300ms);
  // Declared after the mutex and the cue time that its callback refers to, so it is destroyed
  // before them.
  auto player = Player::start("Offset", "Offset.lumvikrec", recording,
                              [&](std::uint16_t, std::span<const std::uint8_t> bytes) {
                                std::lock_guard lock(mutex);
                                // Keeps the first time only; the same value sent again must not
                                // move the cue.
                                if (!bytes.empty() && bytes[0] == 255 && !cue_sent) cue_sent = host_time_now_ns();
                              },
                              std::move(music), 150);
  std::this_thread::sleep_for(1800ms);
  player->stop();
  auto onset = heard.onset_after();
  ASSERT_TRUE(onset);
  std::lock_guard lock(mutex);
  ASSERT_TRUE(cue_sent);
  EXPECT_NEAR(ms_between(*onset, *cue_sent), 0, 23);  // within one DMX frame of the beat
}

}  // namespace
}  // namespace lumvik
