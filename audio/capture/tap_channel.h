#pragma once
// The unbounded channel from the tap thread to the writer: TapReady messages, received
// without waiting. A message sent after the writer has gone is discarded.

#include <deque>
#include <mutex>
#include <optional>

#include "audio/capture/capture_types.h"

namespace lumvik {

class TapChannel {
 public:
  // False when the writer has gone (the message, and its ring ends, are released).
  bool send(TapReady ready) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(ready));
    return true;
  }
  std::optional<TapReady> try_receive() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    TapReady ready = std::move(queue_.front());
    queue_.pop_front();
    return ready;
  }
  // The writer's end is gone.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<TapReady> queue_;
  bool closed_ = false;
};

}  // namespace lumvik
