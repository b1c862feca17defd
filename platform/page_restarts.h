#pragma once
// Whether a window's page, whose web process ended without being asked to (a crash in the
// renderer or the GL driver, or the memory limit), is loaded again. The show lives on the
// native side, so a reload loses nothing; a page that dies again at once is left alone
// instead of being reloaded in a loop.

#include <chrono>
#include <deque>

namespace lumvik {

class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kMaxRestarts = 3;
  static constexpr std::chrono::seconds kWindow{60};

  // Counts an ended page at `now`; true when it is to be loaded again.
  bool allow(Clock::time_point now) {
    while (!recent_.empty() && now - recent_.front() >= kWindow) recent_.pop_front();
    if (static_cast<int>(recent_.size()) >= kMaxRestarts) return false;
    recent_.push_back(now);
    return true;
  }

 private:
  std::deque<Clock::time_point> recent_;
};

}  // namespace lumvik
