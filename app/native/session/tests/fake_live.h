#pragma once
// A live side for show-switching tests: a real recording-slot mutex, a recording flag and
// a log of what the switch asked for, with whether the recording slot was held then.

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "app/native/session/show_switch_live.h"
#include "core/base/error.h"

namespace lumvik::stores_test {

class FakeLive final : public ShowSwitchLive {
 public:
  bool recording = false;
  std::vector<std::string> log;
  std::function<void()> on_stop_replay;  // runs inside stop_replay, for checks mid-sequence

  std::unique_lock<std::mutex> lock_recording_slot() override {
    log.push_back("hold recording slot");
    return std::unique_lock<std::mutex>(slot_);
  }
  bool recording_active() override { return recording; }
  void stop_replay() override {
    log.push_back(with_slot("stop replay"));
    if (on_stop_replay) on_stop_replay();
  }
  void reset_dmx_to_live() override { log.push_back(with_slot("reset dmx")); }
  void restart_node() override { log.push_back(with_slot("restart node")); }

  // Asked from another thread: a mutex may not be probed by the thread that holds it.
  bool slot_held() {
    return std::async(std::launch::async, [this] {
             if (!slot_.try_lock()) return true;
             slot_.unlock();
             return false;
           }).get();
  }

 private:
  std::string with_slot(const std::string& what) {
    return what + (slot_held() ? " (recording slot held)" : " (recording slot free)");
  }
  std::mutex slot_;
};

// What a switch answered: "ok", or its error's text.
inline std::string error_of(const Result<void>& result) { return result ? "ok" : result.error().message; }

}  // namespace lumvik::stores_test
