#pragma once
// A PulseAudio server of the test's own: its own temporary folder and socket, one null
// sink, PULSE_SERVER pointing at it for everything the test process connects; stopped and
// removed by the destructor. Never the system's server.
//
// An idle null sink sleeps through blocks of up to 2 s, so a stream that starts playing
// would be heard only at the end of the block. Each sink here therefore gets a reader of
// its monitor asking for 10 ms (as the program's capture does), and is handed out only
// once it renders in such short blocks, as a sound card would.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumvik::testing {

inline constexpr const char* kTestSink = "lumvik_test";

class TestPulseServer {
 public:
  // Points PULSE_SERVER at the socket; starts the server unless `start_now` is false.
  explicit TestPulseServer(bool start_now = true, int rate = 48000);
  ~TestPulseServer();
  TestPulseServer(const TestPulseServer&) = delete;
  TestPulseServer& operator=(const TestPulseServer&) = delete;

  void start();  // returns once the server answers
  void stop();
  bool running() const { return pid_ > 0; }
  const std::string& address() const { return address_; }

  // pactl against this server: what it printed, or nothing when it failed.
  std::optional<std::string> pactl(const std::vector<std::string>& args) const;
  // A further null sink; its module's index (for unload_module), or -1.
  int load_null_sink(const std::string& name, int rate) const;
  bool unload_module(int index) const;
  bool set_default_sink(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  void keep_quick(const std::string& sink) const;

  std::string address_;
  int rate_;
  pid_t pid_ = -1;
  mutable std::vector<pid_t> keepers_;
};

}  // namespace lumvik::testing
