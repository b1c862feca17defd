// The privacy and report commands through the dispatcher, against a crash-report service
// and a capture service on loopback HTTPS.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/native/session/reports_session.h"
#include "core/crash/tests/report_service.h"
#include "core/usage/usage_stats.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;
using namespace std::chrono_literals;
using nlohmann::json;

// An app whose crash reports go to its own service. The status handed to the constructor is what
// that service answers a post with, so a test can play a failing server.
struct ReportsApp : TestApp {
  testing::ReportService service;
  explicit ReportsApp(int status = 200) : service(status) {
    // The service speaks HTTPS with a test certificate, so the CA file goes along with the
    // address. Both are set before a test makes its first call.
    state.report_service = lumvik::ReportServiceConfig{service.dsn(), shared_test_certificates().ca_file.string()};
  }
  // This body runs before the members are destroyed, so the service is still there while the
  // reporter is taken down.
  ~ReportsApp() {
    // The process-wide client must not outlive the service it posts to.
    set_default_crash_reporter(nullptr);
  }
  json status() { return json::parse(call("get_status").json); }
  // Sets up both halves of a waiting crash, the file on disk and the flag in memory. The folder is
  // made first because an ofstream creates no folders.
  void place_crash_report() {
    std::filesystem::create_directories(state.paths.crash_report.parent_path());
    std::ofstream(state.paths.crash_report)
        << R"({"event_id":"0123456789abcdef0123456789abcdef","level":"fatal","message":"boom","platform":"native"})";
    *state.pending_crash.lock() = true;
  }
};

TEST(ConsentCommands, the_answers_are_saved_and_shown_in_the_status) {
  ReportsApp app;
  auto answer = app.call("set_analytics_consent", {{"consent", false}});
  ASSERT_TRUE(answer.resolved) << answer.json;
  EXPECT_EQ(json::parse(answer.json)["analyticsConsent"], false);
  // Read back from the file, which shows that the answer was saved and not only held in memory.
  EXPECT_EQ(read_usage_stats(app.state.paths.stats).consent, false);

  answer = app.call("set_crash_reports_consent", {{"consent", true}});
  ASSERT_TRUE(answer.resolved) << answer.json;
  EXPECT_EQ(json::parse(answer.json)["crashReportsConsent"], true);
  // The consent takes effect at once in both directions: the process-wide reporter runs after a
  // yes and is gone after a no.
  EXPECT_TRUE(crash_reporter_enabled());
  answer = app.call("set_crash_reports_consent", {{"consent", false}});
  EXPECT_EQ(json::parse(answer.json)["crashReportsConsent"], false);
  EXPECT_FALSE(crash_reporter_enabled());
}

TEST(ConsentCommands, a_refused_save_changes_nothing) {
  ReportsApp app;
  // A folder where stats.json should be: the save fails.
  std::filesystem::create_directories(app.state.paths.stats);
  const auto answer = app.call("set_crash_reports_consent", {{"consent", true}});
  EXPECT_FALSE(answer.resolved);
  // Null is the unanswered state. It differs from false, so a failed save must not leave either
  // answer behind.
  EXPECT_EQ(app.status()["crashReportsConsent"], nullptr);
  EXPECT_FALSE(crash_reporter_enabled());
}

TEST(UiErrorCommands, a_caught_error_goes_out_only_with_crash_report_consent_and_cut_to_4000_characters) {
  ReportsApp app;
  const json error = {{"message", std::string(10'000, 'x')}, {"stack", "at render (app://index.js:10:5)"}};
  // Without consent the command still resolves, with the JSON value false. The page can tell an
  // unsent error from a sent one without handling a rejection.
  EXPECT_EQ(app.call("report_ui_error", error).json, "false");

  ASSERT_TRUE(app.call("set_crash_reports_consent", {{"consent", true}}).resolved);
  EXPECT_EQ(app.call("report_ui_error", error).json, "true");
  // The report is posted in the background. Without the flush the envelopes could be read before
  // it has arrived.
  ASSERT_TRUE(default_crash_reporter()->flush(5s));
  const auto envelopes = app.service.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  EXPECT_EQ(envelopes[0].event["message"].get<std::string>().size(), 4000u);
  EXPECT_EQ(envelopes[0].event["tags"]["kind"], "ui_error");
}

// No consent is given anywhere in this test, and the reporter is not flushed: the post has to be
// complete by the time the command answers.
TEST(UiErrorCommands, a_ui_crash_is_sent_as_its_own_report_whatever_the_consent) {
  ReportsApp app;
  const auto answer = app.call("send_ui_crash", {{"message", "crashed at 10.0.0.7"}, {"stack", ""}});
  ASSERT_TRUE(answer.resolved) << answer.json;
  const auto envelopes = app.service.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  // The IP address in the message is replaced before the report leaves the app.
  EXPECT_EQ(envelopes[0].event["message"], "crashed at <ip>");
  EXPECT_EQ(envelopes[0].event["release"], "0.35.0");
}

TEST(PendingCrashCommands, a_sent_report_is_gone_and_a_second_send_finds_none) {
  ReportsApp app;
  app.place_crash_report();
  auto answer = app.call("send_pending_crash");
  ASSERT_TRUE(answer.resolved) << answer.json;
  EXPECT_EQ(json::parse(answer.json)["pendingCrash"], false);
  EXPECT_FALSE(std::filesystem::exists(app.state.paths.crash_report));
  ASSERT_EQ(app.service.envelopes().size(), 1u);
  // The report goes out under the id stored in the file, not under a new one.
  EXPECT_EQ(app.service.envelopes()[0].event["event_id"], "0123456789abcdef0123456789abcdef");

  // The first send removed the file and cleared the flag, so this one is refused before anything
  // is posted.
  answer = app.call("send_pending_crash");
  EXPECT_FALSE(answer.resolved);
  EXPECT_EQ(answer.json, R"("There is no crash report to send.")");
}

TEST(PendingCrashCommands, a_failed_post_keeps_the_report_and_the_flag) {
  // A redirect counts as a failure just like the 4xx and 5xx answers. Each status needs a new app
  // because the service takes its status at construction.
  for (int status : {302, 413, 429, 500}) {
    ReportsApp app(status);
    app.place_crash_report();
    const auto answer = app.call("send_pending_crash");
    EXPECT_FALSE(answer.resolved) << status;
    EXPECT_EQ(answer.json, R"("The report could not be sent. Check your connection and try again.")");
    // The file and the flag have to survive together, since the error text asks the user to try
    // again.
    EXPECT_TRUE(std::filesystem::exists(app.state.paths.crash_report));
    EXPECT_EQ(app.status()["pendingCrash"], true);
  }
}

// The flag is set by hand and no file is written, so discarding has to accept that there is
// nothing to remove.
TEST(PendingCrashCommands, discarding_clears_the_flag_even_without_a_file) {
  ReportsApp app;
  *app.state.pending_crash.lock() = true;
  const auto answer = app.call("discard_pending_crash");
  ASSERT_TRUE(answer.resolved);
  EXPECT_EQ(json::parse(answer.json)["pendingCrash"], false);
  EXPECT_TRUE(app.service.envelopes().empty());
}

TEST(ProblemReportCommand, descriptions_are_bounded_and_the_report_carries_diagnostics) {
  ReportsApp app;
  // One text is a single character over the limit, the other is only whitespace, which counts as
  // no description. Both get the same refusal and neither is posted.
  for (const std::string& refused : {std::string(5001, 'a'), std::string("  \n ")}) {
    const auto answer = app.call("send_problem_report", {{"description", refused}});
    EXPECT_FALSE(answer.resolved);
    EXPECT_EQ(answer.json, R"("Describe the problem in up to 5000 characters.")");
  }
  EXPECT_TRUE(app.service.envelopes().empty());

  // The raw text has 5002 characters but passes, because the spaces at both ends are trimmed
  // before the length is checked. The blank email counts as none, so this envelope has no user.
  ASSERT_TRUE(app.call("send_problem_report", {{"description", " " + std::string(5000, 'a') + " "}, {"email", "  "}})
                  .resolved);
  ASSERT_TRUE(app.call("send_problem_report", {{"description", "no light"}, {"email", " dj@example.com "}}).resolved);
  const auto envelopes = app.service.envelopes();
  ASSERT_EQ(envelopes.size(), 2u);
  EXPECT_EQ(envelopes[0].event["message"].get<std::string>().size(), 5000u);
  EXPECT_FALSE(envelopes[0].event.contains("user"));
  // The email is trimmed as well, and it is the only thing stored about the user.
  EXPECT_EQ(envelopes[1].event["user"], (json{{"email", "dj@example.com"}}));
  const std::string diagnostics = envelopes[1].event["extra"]["diagnostics"];
  EXPECT_TRUE(diagnostics.starts_with("lumvik 0.35.0\nSystem: linux ")) << diagnostics;
  EXPECT_NE(diagnostics.find("\nListening: shared port\nArt-Net node: not running, 0 polls\n"
                             "Universes receiving DMX: none"),
            std::string::npos)
      << diagnostics;
}

// A capture service on loopback for the usage commands.
struct CaptureApp : TestApp {
  HttpsTestServer capture{shared_test_certificates()};
  CaptureApp() {
    capture.route("POST", "/capture/", [](const HttpRequest&) { return HttpResponse(200, {}, "{}"); });
    // The version and the config are set in one call on the guarded state, so no reader sees one
    // without the other.
    state.analytics->with([&](AnalyticsState& analytics) {
      analytics.version = "0.35.0";
      analytics.config = AnalyticsConfig{capture.base_url(), "phc_test", shared_test_certificates().ca_file.string()};
    });
  }
  // Waits up to 5 s for at least count requests, then returns the names of all that came. An event
  // too many shows up in the comparison as well as a missing one, and a timeout gives a short list
  // instead of a hang.
  std::vector<std::string> sent(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (capture.requests().size() < count && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    std::vector<std::string> names;
    for (const auto& request : capture.requests()) names.push_back(json::parse(request.body)["event"]);
    return names;
  }
};

TEST(UsageCommands, events_leave_only_after_consent_and_the_first_report) {
  CaptureApp app;
  const json usage = {{"usage", {{"lights", 4}, {"language", "de"}}}};
  ASSERT_TRUE(app.call("report_usage", usage).resolved);
  ASSERT_TRUE(app.call("track_usage", {{"event", {{"event", "fixture_added"}, {"quantity", 2}}}}).resolved);
  analytics_status_tick(app.state);
  // Sending happens on other threads, so an event that wrongly left needs some time to show up
  // before the list is checked for being empty.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(app.capture.requests().empty());

  ASSERT_TRUE(app.call("set_analytics_consent", {{"consent", true}}).resolved);
  analytics_status_tick(app.state);  // no report since the consent: still nothing
  ASSERT_TRUE(app.call("report_usage", usage).resolved);
  // The fixture_added event tracked before the consent is not sent later: session_start is the
  // only event here.
  EXPECT_EQ(app.sent(1), std::vector<std::string>{"session_start"});
  ASSERT_TRUE(app.call("track_usage", {{"event", {{"event", "fixture_added"}, {"quantity", 2}}}}).resolved);
  EXPECT_EQ(app.sent(2), (std::vector<std::string>{"session_start", "fixture_added"}));
  const auto install_id = read_usage_stats(app.state.paths.stats).install_id;
  ASSERT_TRUE(install_id);
  // Events carry the install id kept in the stats file.
  EXPECT_EQ(json::parse(app.capture.requests()[0].body)["distinct_id"], *install_id);

  analytics_exit(app.state);
  EXPECT_EQ(app.sent(3).back(), "session_end");
  // The flushes' threads are detached: they end before the test's process may.
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (app.state.analytics.use_count() > 1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
}

}  // namespace
}  // namespace lumvik

namespace lumvik {
namespace {

// An exception from a command body must become a rejection with its text, whether the body runs
// inline or as a task. The dispatcher gets no app state, which is enough because neither body
// touches it.
TEST(CommandPanics, a_body_that_throws_is_refused_with_its_text_on_either_thread) {
  testing::FakeShell shell;
  testing::ThreadTaskRunner tasks;
  CommandRegistry registry;
  registry.add("test_panic", [](CommandCall&) -> void { throw std::runtime_error("boom in a body"); });
  registry.add("download_update", [](CommandCall&) -> void { throw std::runtime_error("boom in a task"); });
  Dispatcher dispatcher(nullptr, shell, tasks, std::move(registry));
  const auto inline_answer = testing::call(dispatcher, "test_panic", nlohmann::json::object());
  EXPECT_FALSE(inline_answer.resolved);
  EXPECT_EQ(inline_answer.json, R"("boom in a body")");
  EXPECT_EQ(testing::call(dispatcher, "download_update", nlohmann::json::object()).json, R"("boom in a task")");
  // The dispatcher is declared after the runner and so is destroyed first. Waiting here keeps a
  // task that is still finishing from outliving it.
  tasks.wait_idle();
}

}  // namespace
}  // namespace lumvik
