#pragma once
// The player replays a Recording onto the stage: the thread "lumvik player" sends each
// frame through the replay sink at its time, with play, pause, seek, loop and speed.
// While the replay has music, the music position (less the user's offset) is its clock.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "core/recording/player_clock.h"
#include "core/recording/recording_file.h"

namespace lumvik {

// Where replayed frames go (the replay DmxSink).
using FrameSink = std::function<void(std::uint16_t port_address, std::span<const std::uint8_t> bytes)>;

inline constexpr double kMinPlaybackSpeed = 0.05;
inline constexpr double kMaxPlaybackSpeed = 100.0;

struct PlaybackStatus {
  std::string name;
  std::string file;
  std::uint32_t position_ms = 0;
  std::uint32_t duration_ms = 0;
  bool playing = false;
  bool looping = false;
  double speed = 1.0;
  bool finished = false;
  bool music = false;
};

// The state the controls and the player thread share; every field under `mutex`.
struct PlayerShared {
  std::mutex mutex;
  std::condition_variable wake;
  bool seek_requested = true;
  std::uint32_t seek_target = 0;
  std::chrono::steady_clock::time_point anchor;
  double anchor_pos = 0;
  double speed = 1.0;
  std::size_t next_frame = 0;
  std::unique_ptr<MusicPlayer> music;
  double music_offset = 0;
  bool playing = false;
  bool looping = false;
  bool stop = false;
  bool finished = false;
};

// One pass of the player loop, apart from the thread so tests can drive it step by step.
class PlayerLoop {
 public:
  // How the loop waits on the shared condition variable (the lock is held on entry).
  class Waiter {
   public:
    virtual ~Waiter() = default;
    virtual void wait(std::unique_lock<std::mutex>& lock, std::chrono::microseconds timeout) = 0;
  };

  PlayerLoop(std::shared_ptr<PlayerShared> shared, std::shared_ptr<const Recording> recording, FrameSink sink,
             std::uint32_t duration_ms, std::shared_ptr<const MonotonicClock> clock);

  // Runs one pass; false once the stop flag is seen.
  bool run_once(Waiter& waiter);
  // Passes until stopped, waiting on the condition variable.
  void run();

 private:
  void rebuild(std::size_t next_frame);

  std::shared_ptr<PlayerShared> shared_;
  std::shared_ptr<const Recording> recording_;
  FrameSink sink_;
  std::uint32_t duration_ms_;
  std::shared_ptr<const MonotonicClock> clock_;
};

// The handle in the player slot. At most one exists; its controls are called with the
// player-slot lock held, and the thread never takes that lock.
class Player {
 public:
  // Starts the thread "lumvik player" (failing to start it is fatal) and plays from 0.
  static std::unique_ptr<Player> start(std::string name, std::string file, std::shared_ptr<const Recording> recording,
                                       FrameSink sink, std::unique_ptr<MusicPlayer> music, double music_offset_ms,
                                       std::shared_ptr<const MonotonicClock> clock = std::make_shared<SteadyClock>());
  ~Player();  // stops the player if still running
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  std::uint32_t duration_ms() const { return duration_ms_; }

  void play();
  void pause();
  void seek(std::uint32_t ms);
  void set_looping(bool looping);
  void set_speed(double speed);
  void set_music_offset(double offset_ms);
  PlaybackStatus playback_status();

  // stop_player: sets the stop flag, pauses the music, wakes the thread and joins it.
  void stop();

  std::shared_ptr<PlayerShared> shared() const { return shared_; }

 private:
  Player(std::string name, std::string file, std::uint32_t duration_ms, std::shared_ptr<PlayerShared> shared,
         std::shared_ptr<const MonotonicClock> clock);

  std::string name_;
  std::string file_;
  std::uint32_t duration_ms_;
  std::shared_ptr<PlayerShared> shared_;
  std::shared_ptr<const MonotonicClock> clock_;
  std::thread thread_;
};

// The controls on the shared state itself (the Player wraps them with its lock and wake).
namespace player_control {
double position(PlayerShared& shared, std::uint32_t duration_ms, std::chrono::steady_clock::time_point now);
void play(PlayerShared& shared, std::uint32_t duration_ms, std::chrono::steady_clock::time_point now);
void pause(PlayerShared& shared, std::uint32_t duration_ms, std::chrono::steady_clock::time_point now);
void seek(PlayerShared& shared, std::uint32_t duration_ms, std::uint32_t ms, std::chrono::steady_clock::time_point now);
void set_speed(PlayerShared& shared, std::uint32_t duration_ms, double speed, std::chrono::steady_clock::time_point now);
void set_music_offset(PlayerShared& shared, std::uint32_t duration_ms, double offset_ms,
                      std::chrono::steady_clock::time_point now);
}  // namespace player_control

}  // namespace lumvik
