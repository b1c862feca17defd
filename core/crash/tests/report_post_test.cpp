/*
 * Exercises the report post, the queueing client and the crash hook against a loopback HTTPS
 * service and checks what reaches it. The tests start a ReportService, send to its dsn() and read
 * back raw requests or parsed envelopes. Failure cases change the service's answer, end the
 * service, pass a malformed address or leave the test authority out of the trust.
 */
#include "core/crash/report_post.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <thread>

#include "core/files/tests/temp_folder.h"
#include "core/reports/report_events.h"
#include "crash_child_support.h"
#include "report_service.h"

namespace lumvik {
namespace {

using namespace lumvik::testing;
using namespace std::chrono_literals;

// The home path in the message gives the scrubber something to change: the envelope test expects
// it to arrive as ~/show.json.
ReportEvent problem() {
  return build_problem_report_event("froze at /home/bob/show.json", std::nullopt, "lumvik 0.35.0", "0.35.0",
                                    wall_clock_now());
}

TEST(ReportPost, sends_one_scrubbed_envelope_with_the_auth_header) {
  ReportService service;
  ASSERT_TRUE(post_report_envelope(service.dsn(), problem(), service.https));
  // The checks below index the first request, so any other count has to end the test here.
  const auto requests = service.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto auth = requests[0].header("X-Sentry-Auth").value_or("");
  // regex_match must cover the whole header, so an additional or reordered field fails as surely
  // as a wrong key.
  EXPECT_TRUE(std::regex_match(auth, std::regex("Sentry sentry_key=0123456789abcdef0123456789abcdef, sentry_version=7, "
                                                "sentry_timestamp=[0-9]+\\.[0-9]+, sentry_client=lumvik")))
      << auth;
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-sentry-envelope");
  const auto envelopes = service.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  const auto& [header, item, event] = envelopes[0];
  // The comparison takes in the whole object, so the envelope header may hold the event's id and
  // nothing else. The outer parentheses keep the comma inside the braces from splitting the
  // macro's arguments.
  EXPECT_EQ(header, (nlohmann::json{{"event_id", event["event_id"]}}));
  EXPECT_EQ(item["type"], "event");
  EXPECT_EQ(event["message"], "froze at ~/show.json");
  EXPECT_EQ(event["platform"], "native");
  EXPECT_EQ(event["contexts"]["os"]["name"], "Linux");
  EXPECT_FALSE(event.contains("server_name"));
  EXPECT_FALSE(event.contains("user"));
}

TEST(ReportPost, succeeds_only_on_a_2xx_answer) {
  for (int status : {200, 202}) {
    ReportService service(status);
    EXPECT_TRUE(post_report_envelope(service.dsn(), problem(), service.https)) << status;
  }
  // Redirects count as failures just as client and server errors do. The same fixed text comes
  // back for each status, so a caller cannot tell from the message which one it was.
  for (int status : {302, 304, 400, 413, 429, 500}) {
    ReportService service(status);
    const auto sent = post_report_envelope(service.dsn(), problem(), service.https);
    ASSERT_FALSE(sent) << status;
    EXPECT_EQ(sent.error().message, kReportNotSentText);
  }
}

TEST(ReportPost, a_refused_or_silent_service_and_a_bad_address_fail) {
  std::string refused_dsn;
  {
    // The inner scope ends this service before its address is used, so the first post below finds
    // no server behind a well-formed address.
    ReportService gone;
    refused_dsn = gone.dsn();
  }
  HttpsSettings https = program_https_settings(shared_test_certificates().ca_file.string());
  EXPECT_EQ(post_report_envelope(refused_dsn, problem(), https).error().message, kReportNotSentText);

  ReportService silent;
  silent.answer(HttpResponse(200).stalling());
  // The explicit one-second limit bounds the wait for a service that never answers. Running out of
  // time reads the same to the caller as a refused connection.
  EXPECT_EQ(post_report_envelope(silent.dsn(), problem(), silent.https, 1s).error().message, kReportNotSentText);

  // A malformed address has its own error text, unlike a failed delivery, so the two kinds of
  // failure stay distinguishable.
  const auto bad = post_report_envelope("not an address", problem(), https);
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().message.starts_with("invalid Sentry address: ")) << bad.error().message;
}

TEST(ReportPost, the_environment_never_turns_certificate_checks_off_or_changes_the_trust) {
  ReportService service;
  const std::string ca = shared_test_certificates().ca_file.string();
  // What other tools read to skip or replace certificate checks.
  const std::pair<const char*, std::string> settings[] = {
      {"SSL_CERT_FILE", ca}, {"SSL_CERT_DIR", "/nonexistent"}, {"CURL_CA_BUNDLE", ca},
      {"REQUESTS_CA_BUNDLE", ca}, {"SENTRY_ACCEPT_INVALID_CERTS", "1"}, {"GIT_SSL_NO_VERIFY", "1"},
      {"NODE_TLS_REJECT_UNAUTHORIZED", "0"}};
  for (const auto& [name, value] : settings) ::setenv(name, value.c_str(), 1);
  // No authority file is passed here, so the test authority is unknown to the client and the post
  // must fail, although SSL_CERT_FILE and CURL_CA_BUNDLE both name that authority.
  const auto sent = post_report_envelope(service.dsn(), problem(), program_https_settings());
  // The variables belong to the whole process, so they are removed before the checks and do not
  // reach later tests.
  for (const auto& [name, value] : settings) ::unsetenv(name);
  EXPECT_FALSE(sent);
  // The refusal has to come before any request is delivered: a post that failed only after sending
  // the report would be caught here.
  EXPECT_TRUE(service.server.requests().empty());
}

TEST(CrashReporterClient, sends_captures_from_its_thread_and_closes_within_its_shutdown_time) {
  // The service sits behind a pointer so that the test can end it while the client still exists.
  // The reference is valid only until that reset.
  auto owned = std::make_unique<ReportService>();
  ReportService& service = *owned;
  auto dsn = parse_sentry_dsn(service.dsn());
  ASSERT_TRUE(dsn);
  CrashReporter client({*dsn, "0.35.0", https_envelope_transport(shared_test_certificates().ca_file.string())});
  EXPECT_TRUE(client.enabled());
  EXPECT_TRUE(client.capture(build_ui_error_event("boom at 10.1.2.3", "", "", wall_clock_now())));
  // Sending happens on the client's own thread, so the flush has to succeed before the envelopes
  // are read; without it the count below would race the post.
  EXPECT_TRUE(client.flush(5s));
  const auto envelopes = service.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  const auto& event = envelopes[0].event;
  EXPECT_EQ(event["message"], "boom at <ip>");
  EXPECT_EQ(event["release"], "0.35.0");
  EXPECT_EQ(event["environment"], "production");
  EXPECT_EQ(event["platform"], "javascript");
  EXPECT_TRUE(event["contexts"].contains("os"));
  EXPECT_TRUE(event.contains("threads"));  // no stack of its own: the capturing thread's

  // A service that never answers holds the close for the shutdown time alone.
  service.answer(HttpResponse(200).stalling());
  // Neither of these two events can be delivered, as the service is now silent, yet capture()
  // still accepts both: its result does not tell of delivery.
  EXPECT_TRUE(client.capture(build_ui_error_event("second", "", "", wall_clock_now())));
  EXPECT_TRUE(client.capture(build_ui_error_event("third", "", "", wall_clock_now())));
  const auto started = std::chrono::steady_clock::now();
  client.close();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  EXPECT_FALSE(client.enabled());
  // Closing is final for captures: a later event is turned down by the return value.
  EXPECT_FALSE(client.capture(build_ui_error_event("late", "", "", wall_clock_now())));

  // The post still waiting fails once the service goes; its thread ends before the process.
  owned.reset();
  std::this_thread::sleep_for(300ms);
}

TEST(CrashHook, with_consent_a_panic_is_sent_at_once_and_no_file_is_written) {
  ReportService service;
  TempFolder folder;
  const auto path = folder / "crash-report.json";
  // The child trusts the test authority; its post is the same HTTPS client's.
  std::vector<std::string> arguments = {"task", path.string(), service.dsn(), shared_test_certificates().ca_file.string()};
  // The panic takes place in a child process, which leaves this one running to inspect the
  // outcome. The envelopes are read without further waiting, so the report must have arrived by
  // the time the child ends.
  const auto end = run_crash_child(arguments);
  EXPECT_TRUE(end.exited && end.code == 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto envelopes = service.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  const auto& event = envelopes[0].event;
  // The id stands in both the envelope header and the event, and the two must agree.
  EXPECT_EQ(envelopes[0].header["event_id"], event["event_id"]);
  EXPECT_EQ(event["level"], "fatal");
  EXPECT_EQ(event["tags"]["kind"], "crash");
  EXPECT_EQ(event["exception"]["values"][0]["value"], "boom in ~/show.json from <ip>");
  EXPECT_EQ(event["release"], "0.35.0");
}

}  // namespace
}  // namespace lumvik
