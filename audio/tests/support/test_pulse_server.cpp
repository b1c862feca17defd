/*
 * Runs a private pulseaudio process and controls it through the pactl and parec command-line
 * tools. The constructor makes the folder and sets PULSE_SERVER; start() writes the configuration,
 * spawns the server, polls until it answers and then calls keep_quick() for the default sink.
 * stop() ends the monitor readers and then the server, after which start() may be called again on
 * the same socket path. The ASSERT macros return from the void function they stand in, so a caller
 * carries on with the test marked as failed.
 */
#include "support/test_pulse_server.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <thread>

extern char** environ;

namespace lumvik::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    std::string text(*entry);
    bool replaced = false;
    // Matching the key together with "=" keeps HOME from also dropping a variable such as
    // HOMEPAGE. Replaced entries are left out here and appended once below.
    for (const auto& [key, value] : set) replaced = replaced || text.rfind(key + "=", 0) == 0;
    if (!replaced) out.push_back(text);
  }
  for (const auto& [key, value] : set) out.push_back(key + "=" + value);
  return out;
}

// The pointer arrays borrow the strings of argv and env, which outlive the call, and must end in a
// null pointer. Returns -1 when the program cannot be spawned.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool quiet) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

TestPulseServer::TestPulseServer(bool start_now, int rate) : rate_(rate) {
  // mkdtemp overwrites the X's in place, so this has to be a writable array.
  char name[] = "/tmp/lumvik-pulse-XXXXXX";
  folder_ = ::mkdtemp(name);
  address_ = "unix:" + (folder_ / "native").string();
  ::setenv("PULSE_SERVER", address_.c_str(), 1);
  if (start_now) start();
}

TestPulseServer::~TestPulseServer() {
  stop();
  ::unsetenv("PULSE_SERVER");
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void TestPulseServer::start() {
  if (pid_ > 0) return;
  const fs::path config = folder_ / "test.pa";
  {
    std::ofstream out(config);
    out << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << (folder_ / "native").string() << "\n"
        << "load-module module-null-sink sink_name=" << kTestSink << " rate=" << rate_ << "\n"
        << "set-default-sink " << kTestSink << "\n";
  }
  // Home, configuration, runtime and state paths all lead into the test's folder, away from the
  // user's own PulseAudio files.
  const auto env = environment_with({{"HOME", folder_.string()},
                                     {"XDG_RUNTIME_DIR", folder_.string()},
                                     {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                     {"PULSE_RUNTIME_PATH", (folder_ / "runtime").string()},
                                     {"PULSE_STATE_PATH", (folder_ / "state").string()}});
  // Without daemonizing, pid_ stays the server's own process, which stop() signals and waits for.
  // The idle time of -1 keeps it alive with no clients, and module loading must stay allowed for
  // load_null_sink().
  pid_ = spawn({"pulseaudio", "-n", "-F", config.string(), "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                "--system=no", "--disallow-module-loading=no", "--log-target=stderr"},
               env, true);
  ASSERT_GT(pid_, 0) << "pulseaudio could not be started (scripts/deps.sh installs it)";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pactl({"info"})) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the test's PulseAudio does not answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  keep_quick(kTestSink);
}

void TestPulseServer::keep_quick(const std::string& sink) const {
  const pid_t keeper = spawn({"parec", "--raw", "--latency-msec=10", "-d", sink + ".monitor"},
                             environment_with({{"PULSE_SERVER", address_}}), true);
  ASSERT_GT(keeper, 0) << "parec could not be started (scripts/deps.sh installs it)";
  // Recorded before the wait below, so that stop() ends the reader even if an assertion returns
  // early.
  keepers_.push_back(keeper);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  for (;;) {
    auto sinks = pactl({"list", "sinks"});
    // The newline makes the name match whole: lumvik_test does not find lumvik_test2. A sink that
    // is not listed yet gives npos, and the loop tries again.
    const std::size_t at = sinks ? sinks->find("Name: " + sink + "\n") : std::string::npos;
    const std::size_t latency = at == std::string::npos ? at : sinks->find("Latency: ", at);
    // Skips the 9 characters of the label and reads microseconds: 10000 passes, 2000000 keeps
    // waiting.
    if (latency != std::string::npos && std::atol(sinks->c_str() + latency + 9) < 50000) return;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << sink << " keeps sleeping in long blocks";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void TestPulseServer::stop() {
  for (pid_t keeper : keepers_) {
    ::kill(keeper, SIGTERM);
    ::waitpid(keeper, nullptr, 0);
  }
  keepers_.clear();
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Polls every 10 ms for about 2 s at most, turning to SIGKILL after some 1.5 s. The loop ends as
  // soon as waitpid has collected the process.
  for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (i == 150) ::kill(pid_, SIGKILL);
  }
  ::waitpid(pid_, &status, WNOHANG);
  // Makes running() false and lets start() spawn a new server.
  pid_ = -1;
  std::error_code ignored;
  fs::remove(folder_ / "native", ignored);
}

std::optional<std::string> TestPulseServer::pactl(const std::vector<std::string>& args) const {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  std::vector<std::string> argv{"pactl"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  const auto env = environment_with({{"PULSE_SERVER", address_}});
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child prints into the pipe, while its error output is discarded.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool spawned = posix_spawnp(&pid, "pactl", &actions, nullptr, raw.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string printed;
  char buffer[4096];
  // Reading comes before waitpid, since a child that fills the pipe would block and never exit.
  // The parent's write end is already closed, so the read ends when the child is done, or at once
  // if none was spawned.
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  // Must come before waitpid: a pid of -1 there would wait for any child, the server included.
  if (!spawned) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return printed;
}

int TestPulseServer::load_null_sink(const std::string& name, int rate) const {
  auto printed = pactl({"load-module", "module-null-sink", "sink_name=" + name, "rate=" + std::to_string(rate)});
  if (!printed) return -1;
  keep_quick(name);
  // pactl prints the new module's index, which atoi reads up to the newline.
  return std::atoi(printed->c_str());
}

bool TestPulseServer::unload_module(int index) const { return pactl({"unload-module", std::to_string(index)}).has_value(); }

bool TestPulseServer::set_default_sink(const std::string& name) const { return pactl({"set-default-sink", name}).has_value(); }

}  // namespace lumvik::testing
