// A program that fails on request, for the crash hook's tests:
//   lumvik_crash_child <how> <crash-report.json path> [crash-report address] [authority file]
// <how>: "task" (a pool job throws), "two-tasks" (two jobs throw one after the other),
// "terminate" (std::terminate), "segv" (an invalid memory access).
// With an address the crash-report client runs, as with the user's consent.
// Or it ends as the program does while a post is under way:
//   lumvik_crash_child <end> <crash-report.json path> <address> <authority file>
// <end>: "end-while-posting" (the client's envelope and a plain exchange wait on a service
// that never answers), "end-while-stuck" (an exchange stays inside its body callback).
// It ends with 5 when the process's teardown begins while an exchange is under way.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <nlohmann/json.hpp>

#include "core/crash/crash_hook.h"
#include "core/crash/crash_reporter.h"
#include "core/crash/process_end.h"
#include "core/crash/report_post.h"
#include "core/https/exchange_gate.h"
#include "core/reports/report_events.h"
#include "core/tasks/task_pool.h"

namespace {

void throw_in_pool(const char* message) {
  lumvik::TaskPool pool("lumvik tasks", 1);
  pool.post([message] { throw std::runtime_error(message); });
}  // the pool runs the job, then joins

// A post on a thread of its own that is never waited for, as the program's senders are.
void post_detached(std::string url, std::string ca_file, bool stay_in_body) {
  std::thread([url = std::move(url), ca_file = std::move(ca_file), stay_in_body] {
    lumvik::HttpsRequest request;
    request.url = url;
    request.method = "POST";
    request.body = "{}";
    request.limit = 1 << 20;
    if (stay_in_body) {
      request.on_body = [](std::uint64_t, std::optional<std::uint64_t>) {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      };
    }
    (void)lumvik::https_exchange(lumvik::program_https_settings(ca_file), request);
  }).detach();
}

// Ends like the program: the exchanges closed, at most 1 s waited for.
int end_while_posting(const std::string& how, const std::string& address, const std::string& ca_file) {
  if (how == "end-while-posting") {
    auto dsn = lumvik::parse_sentry_dsn(address);
    if (!dsn) return 3;
    auto client = std::make_shared<lumvik::CrashReporter>(
        lumvik::CrashReporterSettings{*dsn, "0.35.0", lumvik::https_envelope_transport(ca_file)});
    lumvik::set_default_crash_reporter(client);
    (void)client->capture(lumvik::build_ui_error_event("late report", "", "", lumvik::wall_clock_now()));
    post_detached(dsn->envelope_url(), ca_file, false);
  } else {
    post_detached(address, ca_file, true);
  }
  // Both posts (or the one) under way before the end begins.
  const int expected = how == "end-while-posting" ? 2 : 1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (lumvik::https_exchanges_under_way() < expected) {
    if (std::chrono::steady_clock::now() > until) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // inside TLS by now
  // Runs first in the teardown, before the TLS library's own clean-up.
  std::atexit([] {
    if (lumvik::https_exchanges_under_way() > 0) ::_exit(5);
  });
  return lumvik::end_process(0, std::chrono::seconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string how = argv[1];
  lumvik::install_crash_hook(argv[2], "0.35.0");
  if (how.starts_with("end-")) return argc >= 5 ? end_while_posting(how, argv[3], argv[4]) : 2;
  if (argc >= 4) {
    auto dsn = lumvik::parse_sentry_dsn(argv[3]);
    if (!dsn) return 3;
    lumvik::set_default_crash_reporter(std::make_shared<lumvik::CrashReporter>(
        lumvik::CrashReporterSettings{*dsn, "0.35.0", lumvik::https_envelope_transport(argc >= 5 ? argv[4] : "")}));
  }
  if (how == "task") {
    throw_in_pool("boom in /home/bob/show.json from 192.168.1.20");
  } else if (how == "two-tasks") {
    throw_in_pool("first failure");
    throw_in_pool("second failure");
  } else if (how == "terminate") {
    std::terminate();
  } else if (how == "segv") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else {
    return 2;
  }
  return 0;
}
