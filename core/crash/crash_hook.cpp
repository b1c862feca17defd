/*
 * Routes panics and std::terminate into capture_crash, which builds one event, sends it through an
 * enabled client or stores it as a file, and then calls the panic hook that was there before.
 * install_crash_hook first records the path and version and prepares the fatal-signal report, then
 * puts the hooks in place. The stored-crash flag is shared with the signal handlers, so the two
 * ways of storing a report cannot both write one.
 */
#include "core/crash/crash_hook.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "core/base/panic.h"
#include "core/crash/crash_reporter.h"
#include "core/crash/fatal_signal.h"
#include "core/crash/report_event.h"
#include "core/crash/scrub.h"
#include "core/files/atomic_writer.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace {

struct CrashHookConfig {
  std::filesystem::path path;
  std::string version;
};

std::once_flag config_once;
std::once_flag hook_once;
std::optional<CrashHookConfig> hook_config;  // written once, before any crash can read it
// Starts as a callable hook, so capture_crash can end with it even before anything is installed.
PanicHook previous_panic_hook = print_panic;
std::terminate_handler previous_terminate = nullptr;

// The event's bytes next to the target, then renamed over it; not forced to disk.
void write_pending_report(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path temporary = json_tmp_path(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    // An error or a write of nothing ends the loop early; the rename is then skipped and an
    // earlier report stays as it was.
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  ::close(fd);
  if (done == text.size()) ::rename(temporary.c_str(), path.c_str());
}

void store_pending_report(ReportEvent event) {
  if (crash_stored_flag().exchange(true)) return;  // only the first crash of a process
  if (!hook_config) return;
  event = finish_report_event(std::move(event));
  event["release"] = hook_config->version;
  event["tags"]["kind"] = "crash";
  // Scrubbing comes after the release and tags are set, so it sees the whole event.
  event = scrub_report_event(std::move(event));
  if (!check_write_path(hook_config->path)) return;
  // By default dump throws on invalid UTF-8; the replace handler keeps a malformed message from
  // causing a second failure here.
  write_pending_report(hook_config->path, event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void crash_panic_hook(std::string_view message) { capture_crash(message); }

[[noreturn]] void crash_terminate() {
  std::string message = "terminate called without an active exception";
  if (std::current_exception()) {
    try {
      // Rethrowing makes the pending exception current inside the catch block, where its text is
      // read.
      throw;
    } catch (...) {
      message = current_exception_text();
    }
  }
  release_abort_signal();  // the abort that follows is this same crash
  capture_crash(message);
  if (previous_terminate) previous_terminate();
  std::abort();
}

}  // namespace

void ensure_crash_hook_installed() {
  // This flag is separate from config_once, so a later install_crash_hook can still supply the
  // path after the hooks are in place.
  std::call_once(hook_once, [] {
    previous_panic_hook = panic_hook();
    set_panic_hook(crash_panic_hook);
    previous_terminate = std::set_terminate(crash_terminate);
  });
}

void install_crash_hook(const std::filesystem::path& crash_report_path, std::string version) {
  std::call_once(config_once, [&] {
    hook_config = CrashHookConfig{crash_report_path, std::move(version)};
    ReportEvent prepared = finish_report_event(nlohmann::json::object());
    const bool may_write = check_write_path(crash_report_path).has_value();
    // Building JSON allocates memory, which a signal handler must not do, so the contexts, event
    // id and release are made into text now. Dumping the version gives it quotes and escapes. An
    // empty path leaves the signal handlers uninstalled.
    install_fatal_signal_report(may_write ? crash_report_path : std::filesystem::path(),
                                scrub_report_event(prepared)["contexts"].dump(), new_event_id(),
                                nlohmann::json(hook_config->version).dump());
  });
  ensure_crash_hook_installed();
}

void capture_crash(std::string_view message) {
  ReportEvent event = build_crash_event(message, wall_clock_now());
  if (const auto client = default_crash_reporter(); client && client->enabled()) {
    // Consent was given: send now, and give it the client's shutdown time to go out.
    if (client->capture(std::move(event))) (void)client->flush(std::chrono::seconds(2));
  } else {
    store_pending_report(std::move(event));
  }
  previous_panic_hook(message);
}

}  // namespace lumvik
