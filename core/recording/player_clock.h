#pragma once
// The clocks a replay runs on: the monotonic clock (injected so tests can move time by
// hand) and, when the recording has music, the music output, which then leads.

#include <chrono>
#include <optional>

namespace lumvik {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::chrono::steady_clock::time_point now() const = 0;
};

class SteadyClock final : public MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
};

// The music output of a replay with music; its position is the replay's master clock.
// Music playback provides it; until then replays have none.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void play_from(double position_ms) = 0;  // starts or restarts output there
  virtual void pause() = 0;
  virtual std::optional<double> position() = 0;    // nothing when it cannot tell
};

}  // namespace lumvik
