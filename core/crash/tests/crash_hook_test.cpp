/*
 * Checks the crash hook from outside: each hook test starts a child program that fails in a chosen
 * way, then looks at how the child ended and at the file it left. The separate process is needed
 * because some of these failures kill the process they happen in. Stored files are read back
 * through the same reader the program offers, and that reader has a test of its own at the end.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>

#include "core/crash/pending_crash.h"
#include "core/files/tests/temp_folder.h"
#include "crash_child_support.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;

// The stored report of a child that failed `how`, checked for what every one holds.
ReportEvent stored_report(const std::filesystem::path& path) {
  const auto event = read_pending_crash(path);
  // The raw file text is printed on failure, because the reader does not say why it refused a
  // file.
  EXPECT_TRUE(event) << read_text(path);
  if (!event) return {};
  EXPECT_EQ((*event)["level"], "fatal");
  EXPECT_EQ((*event)["platform"], "native");
  EXPECT_EQ((*event)["release"], "0.35.0");
  EXPECT_EQ((*event)["tags"]["kind"], "crash");
  EXPECT_EQ((*event)["exception"]["values"][0]["type"], "panic");
  EXPECT_EQ((*event)["exception"]["values"][0]["mechanism"]["handled"], false);
  EXPECT_FALSE((*event)["exception"]["values"][0]["stacktrace"]["frames"].empty());
  EXPECT_EQ((*event)["contexts"]["os"]["name"], "Linux");
  EXPECT_FALSE(event->contains("server_name"));
  const std::string text = read_text(path);
  EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
  // No temporary file may be left beside the finished report.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  return *event;
}

TEST(CrashHook, a_task_panic_without_consent_is_stored_scrubbed_and_the_process_goes_on) {
  TempFolder folder;
  const auto path = folder / "crash-report.json";
  const auto end = run_crash_child({"task", path.string()});
  // The exception is thrown inside a pool job, and exit code 0 shows that the child still reached
  // the end of its main.
  EXPECT_TRUE(end.exited && end.code == 0);
  const auto event = stored_report(path);
  EXPECT_EQ(event["exception"]["values"][0]["value"], "boom in ~/show.json from <ip>");
}

TEST(CrashHook, only_the_first_crash_of_a_process_is_stored) {
  TempFolder folder;
  const auto path = folder / "crash-report.json";
  // Both jobs throw in the same child, one pool after the other, so a second write would show up
  // as "second failure".
  run_crash_child({"two-tasks", path.string()});
  EXPECT_EQ(stored_report(path)["exception"]["values"][0]["value"], "first failure");
}

TEST(CrashHook, terminate_and_a_fatal_signal_are_stored_and_still_end_the_process) {
  struct Case {
    const char* how;
    int signal;
    const char* value;
  };
  for (const Case& c : {Case{"terminate", SIGABRT, "terminate called without an active exception"},
                        Case{"segv", SIGSEGV, "fatal signal SIGSEGV (invalid memory access)"}}) {
    // Each case gets a new folder, so a report left by the case before can't satisfy the checks.
    TempFolder folder;
    const auto path = folder / "crash-report.json";
    const auto end = run_crash_child({c.how, path.string()});
    // The child must die by the signal itself: a hook that stored the report and then exited
    // normally would fail here.
    EXPECT_FALSE(end.exited) << c.how;
    EXPECT_EQ(end.signal, c.signal) << c.how;
    EXPECT_EQ(stored_report(path)["exception"]["values"][0]["value"], c.value);
  }
}

TEST(CrashHook, a_report_inside_a_soundswitch_project_is_never_written) {
  TempFolder folder;
  const auto path = folder / "Show.ssproj/crash-report.json";
  // The folder is created first, so a missing report can't be explained by a missing folder.
  std::filesystem::create_directories(path.parent_path());
  // One failure is an exception in a job and the other a memory fault, so the rule is checked for
  // both ways into the hook.
  for (const char* how : {"task", "segv"}) {
    run_crash_child({how, path.string()});
    EXPECT_FALSE(std::filesystem::exists(path)) << how;
  }
}

TEST(PendingCrash, an_empty_or_damaged_file_is_no_report) {
  TempFolder folder;
  const auto path = folder / "crash-report.json";
  EXPECT_FALSE(read_pending_crash(path));
  // The last text holds a valid id twice, so only the refusal of repeated keys can reject it; the
  // others fail as JSON, as an object or on the id.
  for (const char* text : {"", "garbage", "{}", "[1]", R"({"event_id": 5})", R"({"event_id":"abc"})",
                           R"({"event_id":"0123456789abcdef0123456789abcdef","event_id":"0123456789abcdef0123456789abcdef"})"}) {
    write_text(path, text);
    EXPECT_FALSE(read_pending_crash(path)) << text;
  }
  // The same id given once is accepted, which shows that the id was not the reason for the refusal
  // above.
  write_text(path, R"({"event_id":"0123456789abcdef0123456789abcdef","level":"fatal"})");
  EXPECT_TRUE(read_pending_crash(path));
}

}  // namespace
}  // namespace lumvik
