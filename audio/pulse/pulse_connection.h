#pragma once
// One connection to the PulseAudio server on libpulse's threaded main loop: connecting
// (never autospawning a server) and the few questions the music side asks, each with a
// time-out, so a server that hangs never holds a caller for long. Callbacks run on the
// loop's thread; every other call on the context holds the loop's lock (Lock).

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/base/error.h"

namespace lumvik {

struct PulseServerFacts {
  std::string default_sink;  // empty when the server has no sink
  std::uint32_t cookie = 0;  // differs between two runs of a server
};

struct PulseSinkFacts {
  std::string name;
  std::uint32_t rate = 0;
  std::string monitor_source;
  bool running = false;  // some stream plays into it
  std::uint64_t latency_ns = 0;  // from rendering a sample to hearing it
  bool hardware = false;  // a device; a virtual sink renders each block as it starts playing it
};

struct PulseSourceFacts {
  std::string name;
  std::uint32_t rate = 0;
  std::optional<std::uint32_t> monitor_of_sink;  // the sink's index, for a monitor
  bool running = false;
  std::uint64_t latency_ns = 0;  // from capturing a sample to delivering it
};

class PulseConnection {
 public:
  using Timeout = std::chrono::milliseconds;

  // Connects to the server named by PULSE_SERVER, else the default one. Fails with
  // "{call}: {reason}" when none answers within the time-out.
  static Result<std::unique_ptr<PulseConnection>> connect(const char* client_name, Timeout timeout);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // The loop's lock, held for every call on the context or its streams from outside.
  class Lock {
   public:
    explicit Lock(const PulseConnection& connection) : loop_(connection.loop_) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

  bool alive() const;  // still connected
  Result<PulseServerFacts> server(Timeout timeout) const;
  Result<PulseSinkFacts> sink(const std::string& name, Timeout timeout) const;
  Result<PulseSinkFacts> sink(std::uint32_t index, Timeout timeout) const;
  Result<PulseSourceFacts> source(const std::string& name, Timeout timeout) const;

  pa_context* context() const { return context_; }

  // Waits, with the lock held, until `done` or the time-out; the lock is released while
  // sleeping so the loop's thread can run. False on time-out.
  template <typename Done>
  bool wait_locked(Done done, Timeout timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pa_threaded_mainloop_unlock(loop_);
      sleep_briefly();
      pa_threaded_mainloop_lock(loop_);
    }
    return true;
  }

  // "{call}: {the context's last error}".
  std::string error_text(const char* call) const;

 private:
  PulseConnection(pa_threaded_mainloop* loop, pa_context* context) : loop_(loop), context_(context) {}
  static void sleep_briefly();
  // Runs a query whose callback sets `done`; cancels it on time-out.
  bool run_query(pa_operation* operation, const bool& done, Timeout timeout) const;

  pa_threaded_mainloop* loop_;
  pa_context* context_;
};

}  // namespace lumvik
