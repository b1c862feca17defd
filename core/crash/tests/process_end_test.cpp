#include "core/crash/process_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/files/tests/temp_folder.h"
#include "crash_child_support.h"
#include "report_service.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;
using namespace std::chrono_literals;

// A post still under way when the program ends must neither hold the exit for its own
// time-out nor crash in the TLS teardown and so leave a crash report for the next start.
TEST(ProcessEnd, posts_under_way_end_with_the_program_and_leave_no_crash_report) {
  struct Case {
    const char* how;
    HttpResponse answer;
  };
  const Case cases[] = {
      // The client's envelope and a plain post wait on a service that never answers: the
      // closing gate stops both and the process ends normally.
      {"end-while-posting", HttpResponse(200).stalling()},
      // A post held inside its body callback past the bound: the process leaves quietly.
      {"end-while-stuck", HttpResponse(200, {}, std::string(64 * 1024, 'x')).in_chunks()},
  };
  for (const Case& c : cases) {
    ReportService service;
    service.answer(c.answer);
    TempFolder folder;
    const auto path = folder / "crash-report.json";
    const std::string address =
        std::string(c.how) == "end-while-posting" ? service.dsn() : service.server.base_url() + kEnvelopePath;
    const auto started = std::chrono::steady_clock::now();
    const auto end = run_crash_child({c.how, path.string(), address, shared_test_certificates().ca_file.string()});
    EXPECT_TRUE(end.exited) << c.how << " ended by signal " << end.signal;
    EXPECT_EQ(end.code, 0) << c.how;  // 5: the teardown began with an exchange under way
    // The posts' own time-outs are 30 s; the end waits 1 s for them.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s) << c.how;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.how;
  }
}

}  // namespace
}  // namespace lumvik
