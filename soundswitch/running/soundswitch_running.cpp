/*
 * Searches the process table for SoundSwitch on a separate thread, so that a blocked file call
 * can't hold up the caller. The caller and the thread share an Outcome and the same deadline: the
 * scan stores its answer under the lock and signals, and the caller waits for that until the
 * deadline. Either side can leave first, as the shared pointer keeps the Outcome alive for the
 * other.
 */
#include "soundswitch/running/soundswitch_running.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lumvik {
namespace {

using Clock = std::chrono::steady_clock;

// Picks the process folders out of the table: "1234" passes, while "self", "." and ".." don't.
bool is_process_number(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// The process's name as the kernel keeps it (at most 15 bytes), or nothing.
std::optional<std::string> process_name(int table, const char* pid) {
  const std::string path = std::string(pid) + "/comm";
  // Opened relative to the table's descriptor. The flags refuse a link and keep a pipe in that
  // place from blocking the open.
  const int fd = ::openat(table, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  char buffer[64];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  std::string_view name(buffer, static_cast<std::size_t>(got));
  if (name.ends_with('\n')) name.remove_suffix(1);
  return std::string(name);
}

Running scan(const std::filesystem::path& process_table, Clock::time_point deadline) {
  DIR* dir = ::opendir(process_table.c_str());
  if (dir == nullptr) return Running::cannot_tell;
  const int table = ::dirfd(dir);
  Running answer = Running::no;
  while (const dirent* entry = ::readdir(dir)) {
    // Checked at each entry, so a scan whose caller has stopped waiting also ends soon, unless a
    // single call blocks.
    if (Clock::now() > deadline) {
      answer = Running::cannot_tell;
      break;
    }
    if (!is_process_number(entry->d_name)) continue;
    const auto name = process_name(table, entry->d_name);  // a process that ended meanwhile has none
    // "SoundSwitch.exe" has exactly 15 bytes, so it fits the kernel's limit and can be compared
    // whole.
    if (name && (*name == "SoundSwitch" || *name == "SoundSwitch.exe")) {
      answer = Running::yes;
      break;
    }
  }
  ::closedir(dir);
  return answer;
}

// The scan's answer, shared with the thread that runs it: a caller that stops waiting leaves
// the thread to finish on its own.
struct Outcome {
  // Guards answer; done is signalled after answer is set.
  std::mutex lock;
  std::condition_variable done;
  std::optional<Running> answer;
};

}  // namespace

Running soundswitch_is_running(const std::filesystem::path& process_table, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  auto outcome = std::make_shared<Outcome>();
  try {
    // Everything is captured by value because the detached thread may outlive this call and its
    // arguments.
    std::thread([outcome, process_table, deadline] {
      const Running answer = scan(process_table, deadline);
      const std::lock_guard hold(outcome->lock);
      outcome->answer = answer;
      outcome->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return Running::cannot_tell;
  }
  std::unique_lock hold(outcome->lock);
  // The predicate covers an answer stored before the wait begins, whose signal would otherwise be
  // missed, and wake-ups without an answer.
  if (!outcome->done.wait_until(hold, deadline, [&] { return outcome->answer.has_value(); })) return Running::cannot_tell;
  return *outcome->answer;
}

const char* running_text(Running running) {
  switch (running) {
    case Running::yes: return "yes";
    case Running::no: return "no";
    case Running::cannot_tell: return "unknown";
  }
  return "unknown";
}

}  // namespace lumvik
