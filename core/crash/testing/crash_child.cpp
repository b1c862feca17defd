// A program that fails on request, for the crash hook's tests:
//   lumvik_crash_child <how> <crash-report.json path> [crash-report address] [authority file]
// <how>: "task" (a pool job throws), "two-tasks" (two jobs throw one after the other),
// "terminate" (std::terminate), "segv" (an invalid memory access).
// With an address the crash-report client runs, as with the user's consent.

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/crash/crash_hook.h"
#include "core/crash/crash_reporter.h"
#include "core/crash/report_post.h"
#include "core/tasks/task_pool.h"

namespace {

void throw_in_pool(const char* message) {
  lumvik::TaskPool pool("lumvik tasks", 1);
  pool.post([message] { throw std::runtime_error(message); });
}  // the pool runs the job, then joins

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string how = argv[1];
  lumvik::install_crash_hook(argv[2], "0.35.0");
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
