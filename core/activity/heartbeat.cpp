#include "core/activity/heartbeat.h"

#include <condition_variable>
#include <mutex>

namespace lumvik {

void heartbeat_loop(const std::function<void()>& round, std::chrono::milliseconds period, std::stop_token stop) {
  std::mutex mutex;
  std::condition_variable_any wake;
  for (;;) {
    {
      // A plain wait that a stop request (tests only) can cut short; spurious wake-ups
      // and signals go back to sleep for the time left.
      std::unique_lock lock(mutex);
      const auto until = std::chrono::steady_clock::now() + period;
      wake.wait_until(lock, stop, until, [] { return false; });
      if (stop.stop_requested()) return;
    }
    if (round) round();
  }
}

}  // namespace lumvik
