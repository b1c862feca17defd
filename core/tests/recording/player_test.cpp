/*
 * Checks how a recording is replayed: position, pause, seek, speed limits, looping and music as
 * the leading clock. Harness joins a hand-moved clock, a PlayerShared and a PlayerLoop. A test
 * changes the shared state through player_control, lets the loop run until its next wait, then
 * compares the frames sent and the wait asked for. The order matters: move the clock or use a
 * control first, then run, since frames go out during the loop's passes. The last test instead
 * starts a real Player and waits in real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/recording/player.h"

namespace lumvik {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

class ManualClock final : public MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() const override { return now_; }
  void advance(int ms) { now_ += milliseconds(ms); }

 private:
  std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

// Logs each command as text, with milliseconds cut to whole numbers, so a test can compare the
// last one. An empty `at` stands for music that can't tell its position.
class FakeMusic final : public MusicPlayer {
 public:
  void play_from(double ms) override { calls.push_back("play_from " + std::to_string(static_cast<int>(ms))); }
  void pause() override { calls.push_back("pause"); }
  std::optional<double> position() override { return at; }
  std::vector<std::string> calls;
  std::optional<double> at;
};

struct Sent {
  std::uint16_t pa;
  std::vector<std::uint8_t> data;
  // Lets EXPECT_EQ compare whole lists of sent frames, order included.
  bool operator==(const Sent&) const = default;
};

// Drives the player loop by hand: the clock moves only when the test says so, and every
// wait is recorded instead of slept.
class Harness : public PlayerLoop::Waiter {
 public:
  explicit Harness(std::vector<RecordingFrame> frames, std::unique_ptr<MusicPlayer> music = nullptr) {
    auto recording = std::make_shared<Recording>();
    recording->frames = std::move(frames);
    // The last frame's time is taken as the length, so test frames must be listed in ascending
    // time. Without frames the length is 0.
    duration = recording->frames.empty() ? 0 : recording->frames.back().time_ms;
    shared->anchor = clock->now();
    shared->music = std::move(music);
    // The callback keeps `this`, so a Harness must stay where it was built while its loop exists.
    // The bytes are copied because a span only views them.
    loop = std::make_unique<PlayerLoop>(
        shared, recording, [this](std::uint16_t pa, std::span<const std::uint8_t> bytes) {
          sent.push_back({pa, {bytes.begin(), bytes.end()}});
        },
        duration, clock);
  }

  // Returns at once and leaves the lock held; no second thread needs it here.
  void wait(std::unique_lock<std::mutex>&, microseconds timeout) override { waits.push_back(timeout); }

  // Runs passes until the loop waits; returns what was sent meanwhile.
  std::vector<Sent> run() {
    sent.clear();
    std::size_t waits_before = waits.size();
    // The limit of 1000 passes turns a loop that spins without waiting into a failed test instead
    // of a hang.
    for (int i = 0; i < 1000 && waits.size() == waits_before; ++i) loop->run_once(*this);
    EXPECT_GT(waits.size(), waits_before) << "the loop never waited";
    return sent;
  }

  // Changes the shared state under its mutex, which is free again before the next run().
  template <typename Control>
  void control(Control control) {
    std::lock_guard lock(shared->mutex);
    control(*shared);
  }
  void play() { control([&](PlayerShared& s) { player_control::play(s, duration, clock->now()); }); }
  void pause() { control([&](PlayerShared& s) { player_control::pause(s, duration, clock->now()); }); }
  void seek(std::uint32_t ms) { control([&](PlayerShared& s) { player_control::seek(s, duration, ms, clock->now()); }); }
  void speed(double v) { control([&](PlayerShared& s) { player_control::set_speed(s, duration, v, clock->now()); }); }
  double position() {
    std::lock_guard lock(shared->mutex);
    return player_control::position(*shared, duration, clock->now());
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::shared_ptr<PlayerShared> shared = std::make_shared<PlayerShared>();
  std::unique_ptr<PlayerLoop> loop;
  std::uint32_t duration = 0;
  std::vector<Sent> sent;
  std::vector<microseconds> waits;
};

std::vector<RecordingFrame> three_frames() {
  return {{0, 1, {10}}, {100, 2, {20, 21}}, {200, 1, {11}}};
}

TEST(Player, SendsFramesAtTheirTimesAndFinishesAtTheEnd) {
  Harness h(three_frames());
  h.play();
  // The first pass rebuilds the stage at 0: universe 1 gets its frame at 0, universe 2 is dark.
  EXPECT_EQ(h.run(), (std::vector<Sent>{{1, {10}}, {2, {0, 0}}}));
  EXPECT_EQ(h.waits.back(), microseconds(20000));  // next frame 100 ms away: at most 20 ms

  // At 99 ms the frame at 100 is 1 ms away, so nothing is sent and the wait shrinks from the 20 ms
  // cap to 1000 microseconds.
  h.clock->advance(99);
  EXPECT_TRUE(h.run().empty());
  EXPECT_EQ(h.waits.back(), microseconds(1000));
  h.clock->advance(1);
  EXPECT_EQ(h.run(), (std::vector<Sent>{{2, {20, 21}}}));
  // The clock now stands at 250 ms, past the last frame at 200. That frame still goes out, and the
  // position is held at 200.
  h.clock->advance(150);
  EXPECT_EQ(h.run(), (std::vector<Sent>{{1, {11}}}));
  EXPECT_TRUE(h.shared->finished);
  EXPECT_FALSE(h.shared->playing);
  EXPECT_EQ(h.position(), 200);
  EXPECT_EQ(h.waits.back(), milliseconds(200));  // finished: waits as when paused

  // Play after the end restarts at 0 with a rebuild.
  h.play();
  EXPECT_EQ(h.run(), (std::vector<Sent>{{1, {10}}, {2, {0, 0}}}));
  EXPECT_EQ(h.position(), 0);
}

TEST(Player, PauseResumesWhereItStoppedAndPlayWhilePlayingKeepsThePosition) {
  Harness h(three_frames());
  h.play();
  h.run();
  h.clock->advance(150);
  // Must not restart at 0 or move the position: the frame at 100 is still the one due.
  h.play();  // pressed again while playing
  EXPECT_EQ(h.position(), 150);
  EXPECT_EQ(h.run(), (std::vector<Sent>{{2, {20, 21}}}));

  h.pause();
  h.clock->advance(1000);
  EXPECT_EQ(h.position(), 150);
  h.run();
  EXPECT_EQ(h.waits.back(), milliseconds(200));
  h.play();
  // Time spent paused doesn't count: 150 + 40 = 190, still short of the frame at 200, so nothing
  // is sent.
  h.clock->advance(40);
  EXPECT_EQ(h.position(), 190);
  EXPECT_TRUE(h.run().empty());
}

TEST(Player, SeekRebuildsTheStageAndClampsToTheEnd) {
  Harness h({{0, 2, {5, 5}}, {1000, 2, {6, 6}}, {3000, 1, {9, 9, 9}}, {4000, 2, {7, 7}}});
  h.play();
  h.run();
  // Universe 2 gets its latest frame at or before 2500, the one from 1000 ms. The rebuild sends
  // universes in ascending order.
  h.seek(2500);
  // Universe 1 has no frame before 2500 ms: dark, with its first frame's length.
  EXPECT_EQ(h.run(), (std::vector<Sent>{{1, {0, 0, 0}}, {2, {6, 6}}}));
  EXPECT_EQ(h.position(), 2500);
  h.seek(999999);
  EXPECT_EQ(h.position(), 4000);
  EXPECT_EQ(h.run(), (std::vector<Sent>{{1, {9, 9, 9}}, {2, {7, 7}}}));
  EXPECT_TRUE(h.shared->finished);
}

TEST(Player, SpeedScalesTheClockWithinItsLimits) {
  Harness h(three_frames());
  h.play();
  h.run();
  // At double speed 50 ms of clock time make 100 ms of recording, just enough for the second
  // frame.
  h.speed(2);
  h.clock->advance(50);
  EXPECT_EQ(h.position(), 100);
  EXPECT_EQ(h.run(), (std::vector<Sent>{{2, {20, 21}}}));

  // Speeds are held between 0.05 and 100, so a negative one becomes the slowest forward speed; 1.5
  // passes unchanged.
  struct Case {
    double asked, stored;
  } cases[] = {{200, 100}, {0.01, 0.05}, {-3, 0.05}, {1.5, 1.5}};
  for (const auto& c : cases) {
    h.speed(c.asked);
    EXPECT_EQ(h.shared->speed, c.stored) << c.asked;
  }
}

TEST(Player, LoopingRestartsAtZeroWithARebuild) {
  Harness h(three_frames());
  h.shared->looping = true;
  h.play();
  h.run();
  // 50 ms past the end. The overshoot isn't carried into the next round, so the position is 0 and
  // not 50.
  h.clock->advance(250);
  auto sent = h.run();
  // The rest of the recording, then the stage rebuilt at 0.
  EXPECT_EQ(sent, (std::vector<Sent>{{2, {20, 21}}, {1, {11}}, {1, {10}}, {2, {0, 0}}}));
  EXPECT_TRUE(h.shared->playing);
  EXPECT_FALSE(h.shared->finished);
  EXPECT_EQ(h.position(), 0);
}

TEST(Player, ARecordingOfLengthZeroFinishesAtOnceAndNeverSpins) {
  // Both inputs have length 0: one has no frames, the other a single frame at 0. Looping must not
  // keep either going.
  for (auto frames : {std::vector<RecordingFrame>{}, std::vector<RecordingFrame>{{0, 1, {1}}}}) {
    for (bool looping : {false, true}) {
      Harness h(frames);
      h.shared->looping = looping;
      h.play();
      h.run();  // would never wait if the end kept turning into a restart
      EXPECT_TRUE(h.shared->finished) << looping;
      EXPECT_EQ(h.position(), 0);
      EXPECT_EQ(h.waits.back(), milliseconds(200));
    }
  }
}

TEST(Player, MusicLeadsTheClockLessTheOffset) {
  auto music = std::make_unique<FakeMusic>();
  // Ownership moves to the shared state below; this raw pointer stays usable as long as that keeps
  // the music.
  FakeMusic* m = music.get();
  Harness h({{0, 1, {1}}, {10100, 1, {2}}}, std::move(music));
  h.shared->music_offset = 150;
  h.play();
  // Music starts at the recording's position plus the offset: 0 + 150. Reading goes the other way:
  // 10000 - 150 = 9850.
  EXPECT_EQ(m->calls.back(), "play_from 150");
  m->at = 10000;
  EXPECT_EQ(h.position(), 9850);
  h.shared->music_offset = -200;
  EXPECT_EQ(h.position(), 10100);  // 10200, held at the end
  m->at.reset();                   // no music position: the monotonic clock takes over
  h.clock->advance(40);
  // The clock has moved 40 ms since play, and earlier music positions leave no trace in the
  // result.
  EXPECT_EQ(h.position(), 40);

  h.speed(3);
  EXPECT_EQ(h.shared->speed, 1.0);  // music sets the pace
  // 500 plus the offset of -200 gives 300.
  h.seek(500);
  EXPECT_EQ(m->calls.back(), "play_from 300");
  h.pause();
  EXPECT_EQ(m->calls.back(), "pause");
}

TEST(Player, ThreadReplaysToTheEndAndStopsPromptly) {
  auto recording = std::make_shared<Recording>();
  recording->frames = {{0, 1, {1}}, {30, 1, {2}}, {60, 1, {3}}};
  // Guards `seen`, which the player's callback fills while this thread waits. Both are declared
  // before the player, so they outlive it.
  std::mutex mutex;
  std::vector<std::uint8_t> seen;
  auto player = Player::start("Set", "Set.lumvikrec", recording,
                              [&](std::uint16_t, std::span<const std::uint8_t> bytes) {
                                std::lock_guard lock(mutex);
                                seen.push_back(bytes[0]);
                              },
                              nullptr, 0);
  // Gives up after roughly a second of sleeping, far more than the 60 ms recording needs, so a
  // stuck player fails the test.
  for (int i = 0; i < 200 && !player->playback_status().finished; ++i) std::this_thread::sleep_for(milliseconds(5));
  auto status = player->playback_status();
  EXPECT_TRUE(status.finished);
  EXPECT_EQ(status.position_ms, 60u);
  EXPECT_EQ(status.name, "Set");
  {
    std::lock_guard lock(mutex);
    // Each frame arrives exactly once; the rebuild at the start must not send the frame at 0 a
    // second time.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{1, 2, 3}));
  }
  player->stop();  // a finished player waits on its condition variable; the wake ends it
  player->stop();  // and stopping twice is harmless
}

}  // namespace
}  // namespace lumvik
