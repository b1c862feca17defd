/*
 * Replays timed frames from a worker thread that repeatedly works out the current position, sends
 * the frames now due and sleeps until the next one. Controls change the shared state under its
 * mutex and then wake the thread, which acts on the change in its next pass. Position is derived
 * on demand from an anchor (a position and the time it held) or from the music, so a control that
 * bends the timeline must set a new anchor. Jumps go through a seek request, which makes the
 * thread rebuild the whole look before it sends further frames. The sink is called with the mutex
 * released.
 */
#include "core/recording/player.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

namespace lumvik {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr auto kPausedWait = std::chrono::milliseconds(200);
constexpr double kMinWaitMs = 0.5;
constexpr double kMaxWaitMs = 20.0;

class ConditionWaiter final : public PlayerLoop::Waiter {
 public:
  explicit ConditionWaiter(std::condition_variable& wake) : wake_(wake) {}
  void wait(std::unique_lock<std::mutex>& lock, microseconds timeout) override { wake_.wait_for(lock, timeout); }

 private:
  std::condition_variable& wake_;
};

// The number of frames whose time is at most `target` (frames are in time order).
std::size_t frames_up_to(const std::vector<RecordingFrame>& frames, std::uint32_t target) {
  // upper_bound counts frames exactly at the target as already due: times 0, 40, 40, 80 with
  // target 40 give 3.
  auto it = std::upper_bound(frames.begin(), frames.end(), target,
                             [](std::uint32_t t, const RecordingFrame& frame) { return t < frame.time_ms; });
  return static_cast<std::size_t>(it - frames.begin());
}

}  // namespace

namespace player_control {

// The caller holds the mutex. The result lies between 0 and the duration; when the music cannot
// tell its position, the anchor clock stands in.
double position(PlayerShared& shared, std::uint32_t duration_ms, Clock::time_point now) {
  double p = shared.anchor_pos;
  if (shared.playing) {
    std::optional<double> music_ms = shared.music ? shared.music->position() : std::nullopt;
    if (music_ms) {
      // A positive offset means the music runs ahead of the frames: music at 5000 with offset 1000
      // is replay position 4000. Music at 100 with offset 300 gives -200, which becomes 0 below.
      p = *music_ms - shared.music_offset;
    } else {
      double elapsed = now < shared.anchor ? 0.0 : std::chrono::duration<double, std::milli>(now - shared.anchor).count();
      p = shared.anchor_pos + elapsed * shared.speed;
    }
  }
  if (!(p >= 0)) return 0;  // also catches NaN
  return std::min(p, static_cast<double>(duration_ms));
}

void play(PlayerShared& shared, std::uint32_t duration_ms, Clock::time_point now) {
  // Already playing: the clock keeps running where it is, rather than jumping back to the
  // last anchor.
  if (shared.playing) return;
  if (shared.finished || shared.anchor_pos >= duration_ms) {
    shared.anchor_pos = 0;
    // Without the seek the loop's next_frame would stay past the last frame and the second run
    // would send nothing.
    shared.seek_requested = true;
    shared.seek_target = 0;
    shared.finished = false;
  }
  shared.playing = true;
  shared.anchor = now;
  if (shared.music) shared.music->play_from(shared.anchor_pos + shared.music_offset);
}

void pause(PlayerShared& shared, std::uint32_t duration_ms, Clock::time_point now) {
  // Must come before playing is cleared, because position() only advances past the anchor while
  // playing.
  shared.anchor_pos = position(shared, duration_ms, now);
  shared.playing = false;
  if (shared.music) shared.music->pause();
}

// Works while paused too: the loop rebuilds the look at the target, and the music waits for
// play(), which starts it from the new anchor.
void seek(PlayerShared& shared, std::uint32_t duration_ms, std::uint32_t ms, Clock::time_point now) {
  std::uint32_t target = std::min(ms, duration_ms);
  shared.anchor_pos = target;
  shared.anchor = now;
  shared.seek_requested = true;
  shared.seek_target = target;
  shared.finished = false;
  if (shared.playing && shared.music) shared.music->play_from(shared.music_offset + target);
}

void set_speed(PlayerShared& shared, std::uint32_t duration_ms, double speed, Clock::time_point now) {
  if (shared.music || std::isnan(speed)) return;  // music sets the pace
  // Fixes the position reached at the old speed before the new one applies. From anchor 1000, 500
  // ms at speed 2 gives 2000, and the new speed counts on from there; changing speed alone would
  // rescale the time already played.
  shared.anchor_pos = position(shared, duration_ms, now);
  shared.anchor = now;
  shared.speed = std::clamp(speed, kMinPlaybackSpeed, kMaxPlaybackSpeed);
}

void set_music_offset(PlayerShared& shared, std::uint32_t duration_ms, double offset_ms, Clock::time_point now) {
  shared.music_offset = offset_ms;
  if (shared.playing && shared.music) {
    // A new offset shifts the position at once, possibly backwards, so next_frame has to be found
    // again. While paused, the stored offset simply takes effect at the next play().
    shared.seek_requested = true;
    shared.seek_target = static_cast<std::uint32_t>(position(shared, duration_ms, now));
  }
}

}  // namespace player_control

PlayerLoop::PlayerLoop(std::shared_ptr<PlayerShared> shared, std::shared_ptr<const Recording> recording,
                       FrameSink sink, std::uint32_t duration_ms, std::shared_ptr<const MonotonicClock> clock)
    : shared_(std::move(shared)),
      recording_(std::move(recording)),
      sink_(std::move(sink)),
      duration_ms_(duration_ms),
      clock_(std::move(clock)) {}

bool PlayerLoop::run_once(Waiter& waiter) {
  const auto& frames = recording_->frames;
  std::unique_lock lock(shared_->mutex);
  PlayerShared& s = *shared_;
  if (s.stop) return false;

  // Handled before the paused check, so a seek shows its look even when nothing is playing.
  if (s.seek_requested) {
    s.seek_requested = false;
    s.next_frame = frames_up_to(frames, s.seek_target);
    std::size_t next = s.next_frame;
    lock.unlock();
    rebuild(next);
    return true;
  }

  if (!s.playing) {
    // The lock is held from the state checks into the wait, so a control cannot slip its wake-up
    // in between. An early wake-up only costs another pass.
    waiter.wait(lock, kPausedWait);
    return true;
  }

  const auto now = clock_->now();
  const double p = player_control::position(s, duration_ms_, now);
  const std::size_t first = s.next_frame;
  std::size_t end = first;
  while (end < frames.size() && frames[end].time_ms <= p) ++end;
  // Claimed under the lock, before sending: a seek arriving while the sink runs is left for the
  // next pass, which replaces this index.
  s.next_frame = end;

  // The position is capped at the duration, so reaching the end shows as equality here.
  if (end == frames.size() && p >= duration_ms_) {
    // A replay of length 0 ends at once even when looping: its end and its restart
    // coincide, and looping it would send the same frames without ever waiting.
    if (!s.looping || duration_ms_ == 0) {
      s.playing = false;
      s.anchor_pos = duration_ms_;
      s.finished = true;
      if (s.music) s.music->pause();
    } else {
      s.anchor_pos = 0;
      s.anchor = now;
      // The restart goes through rebuild(), so universes whose first frame comes later go dark
      // again instead of keeping their final values.
      s.seek_requested = true;
      s.seek_target = 0;
      if (s.music) s.music->play_from(0 + s.music_offset);
    }
  }

  // After sending, ending or looping there is no wait: sending takes time, so the next pass reads
  // the clock afresh.
  if (end > first || s.seek_requested || !s.playing) {
    lock.unlock();
    for (std::size_t i = first; i < end; ++i) sink_(frames[i].port_address, frames[i].data);
    return true;
  }

  double wait_ms = kMaxWaitMs;
  // Recording time becomes real time: a frame 100 ms ahead at speed 20 is due in 5 ms. The upper
  // clamp makes the loop look at the clock again regularly, and the lower one keeps it from
  // spinning.
  if (end < frames.size()) wait_ms = (frames[end].time_ms - p) / s.speed;
  wait_ms = std::clamp(wait_ms, kMinWaitMs, kMaxWaitMs);
  waiter.wait(lock, microseconds(static_cast<std::int64_t>(wait_ms * 1000.0)));
  return true;
}

void PlayerLoop::rebuild(std::size_t next_frame) {
  const auto& frames = recording_->frames;
  // Every universe of the recording starts dark (zeros of its first frame's length), then
  // takes its latest frame before the seek point.
  std::map<std::uint16_t, const RecordingFrame*> first_seen;
  std::map<std::uint16_t, const RecordingFrame*> latest;
  // try_emplace keeps a universe's first frame, while the assignment on the next line lets later
  // frames overwrite earlier ones.
  for (const auto& frame : frames) first_seen.try_emplace(frame.port_address, &frame);
  for (std::size_t i = 0; i < next_frame && i < frames.size(); ++i) latest[frames[i].port_address] = &frames[i];
  for (const auto& [port_address, first] : first_seen) {
    auto it = latest.find(port_address);
    if (it != latest.end()) {
      sink_(port_address, it->second->data);
    } else {
      std::vector<std::uint8_t> dark(first->data.size(), 0);
      sink_(port_address, dark);
    }
  }
}

void PlayerLoop::run() {
  ConditionWaiter waiter(shared_->wake);
  while (run_once(waiter)) {
  }
}

Player::Player(std::string name, std::string file, std::uint32_t duration_ms, std::shared_ptr<PlayerShared> shared,
               std::shared_ptr<const MonotonicClock> clock)
    : name_(std::move(name)),
      file_(std::move(file)),
      duration_ms_(duration_ms),
      shared_(std::move(shared)),
      clock_(std::move(clock)) {}

std::unique_ptr<Player> Player::start(std::string name, std::string file, std::shared_ptr<const Recording> recording,
                                      FrameSink sink, std::unique_ptr<MusicPlayer> music, double music_offset_ms,
                                      std::shared_ptr<const MonotonicClock> clock) {
  // The time of the last frame; an empty recording lasts 0 ms.
  std::uint32_t duration_ms = recording->frames.empty() ? 0 : recording->frames.back().time_ms;
  auto shared = std::make_shared<PlayerShared>();
  shared->anchor = clock->now();
  shared->music = std::move(music);
  shared->music_offset = music_offset_ms;
  std::unique_ptr<Player> player(new Player(std::move(name), std::move(file), duration_ms, shared, clock));
  auto loop = std::make_shared<PlayerLoop>(shared, std::move(recording), std::move(sink), duration_ms, clock);
  try {
    // The thread's copy of the pointer keeps the loop, and through it the shared state, alive
    // while it runs.
    player->thread_ = std::thread([loop] {
      pthread_setname_np(pthread_self(), "lumvik player");
      loop->run();
    });
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "spawn player thread: %s\n", error.what());
    std::abort();
  }
  player->play();
  return player;
}

Player::~Player() { stop(); }

// The controls below share this pattern: change the state under the lock, release it, then notify,
// so the woken thread need not wait for the mutex.
void Player::play() {
  {
    std::lock_guard lock(shared_->mutex);
    player_control::play(*shared_, duration_ms_, clock_->now());
  }
  shared_->wake.notify_all();
}

void Player::pause() {
  {
    std::lock_guard lock(shared_->mutex);
    player_control::pause(*shared_, duration_ms_, clock_->now());
  }
  shared_->wake.notify_all();
}

void Player::seek(std::uint32_t ms) {
  {
    std::lock_guard lock(shared_->mutex);
    player_control::seek(*shared_, duration_ms_, ms, clock_->now());
  }
  shared_->wake.notify_all();
}

// Read only when the end is reached; turning it on after a replay has finished does not restart
// it.
void Player::set_looping(bool looping) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->looping = looping;
  }
  shared_->wake.notify_all();
}

void Player::set_speed(double speed) {
  {
    std::lock_guard lock(shared_->mutex);
    player_control::set_speed(*shared_, duration_ms_, speed, clock_->now());
  }
  shared_->wake.notify_all();
}

void Player::set_music_offset(double offset_ms) {
  {
    std::lock_guard lock(shared_->mutex);
    player_control::set_music_offset(*shared_, duration_ms_, offset_ms, clock_->now());
  }
  shared_->wake.notify_all();
}

PlaybackStatus Player::playback_status() {
  std::lock_guard lock(shared_->mutex);
  PlaybackStatus status;
  status.name = name_;
  status.file = file_;
  // Computed at the moment of the call, not at the loop's last pass, and cut to whole
  // milliseconds: 1234.9 reports 1234.
  status.position_ms = static_cast<std::uint32_t>(player_control::position(*shared_, duration_ms_, clock_->now()));
  status.duration_ms = duration_ms_;
  status.playing = shared_->playing;
  status.looping = shared_->looping;
  status.speed = shared_->speed;
  status.finished = shared_->finished;
  status.music = shared_->music != nullptr;
  return status;
}

void Player::stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    if (shared_->music) shared_->music->pause();
  }
  shared_->wake.notify_all();
  // The lock must be released by now, since the loop needs it to see the stop flag. A repeated
  // call finds nothing to join, so the destructor may follow an explicit stop().
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumvik
