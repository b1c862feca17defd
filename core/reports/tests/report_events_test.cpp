/*
 * Pins the exact output of the two report builders, the text limits they apply and the diagnostics
 * text, by comparing whole strings and JSON values. Inputs carry home paths and IP addresses, so
 * each builder test also shows what scrubbing turns them into. A fixed time is passed into the
 * builders, which keeps the timestamp comparable. The diagnostics test hands in its own system
 * values, so its golden text does not depend on the machine running it.
 */
#include "core/reports/report_events.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/reports/diagnostics.h"

namespace lumvik {
namespace {

// Seconds since the Unix epoch; the first test expects them back as 2024-05-01T12:00:00Z.
const WallTime kNow = WallTime{} + std::chrono::seconds(1714564800);

TEST(UiErrorEvent, cuts_texts_to_4000_characters_and_scrubs_them) {
  // 10000 characters in 10002 bytes, well past the limit: the cut falls inside the run of m, so
  // both two-byte characters at the end are gone from the result.
  const std::string message = std::string(9998, 'm') + "\xC3\xA9\xC3\xA9";
  const auto event = build_ui_error_event(message, "at f (app://a.js:1:2)\nat /home/bob/x.js:3:4", "  \n ", kNow);
  EXPECT_EQ(event["message"].get<std::string>(), std::string(4000, 'm'));
  EXPECT_EQ(event["exception"]["values"][0]["value"], event["message"]);
  EXPECT_EQ(event["level"], "error");
  EXPECT_EQ(event["platform"], "javascript");
  EXPECT_EQ(event["tags"]["kind"], "ui_error");
  // The home folder becomes ~ while the line feed and the :3:4 position survive, so both lines
  // still read as frames below.
  EXPECT_EQ(event["extra"]["stack"], "at f (app://a.js:1:2)\nat ~/x.js:3:4");
  EXPECT_FALSE(event["extra"].contains("componentStack"));
  EXPECT_EQ(event["exception"]["values"][0]["stacktrace"]["frames"].size(), 2u);
  EXPECT_EQ(event["event_id"].get<std::string>().size(), 32u);
  EXPECT_EQ(event["timestamp"], "2024-05-01T12:00:00Z");

  // An empty stack yields no frames, and then the exception value has no stacktrace key at all
  // rather than an empty list.
  const auto with_components = build_ui_error_event("boom at 10.0.0.2", "", "in App (/home/bob/App.tsx)", kNow);
  EXPECT_EQ(with_components["message"], "boom at <ip>");
  EXPECT_EQ(with_components["extra"]["componentStack"], "in App (~/App.tsx)");
  EXPECT_FALSE(with_components["exception"]["values"][0].contains("stacktrace"));

  // Counts characters, not bytes: two characters here are four bytes, and the x is left out.
  EXPECT_EQ(first_characters("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9");
}

TEST(ProblemReport, takes_one_to_5000_characters_after_trimming) {
  // The limit applies after trimming: 5003 characters go in, 5000 remain and are accepted.
  EXPECT_EQ(problem_description("  " + std::string(5000, 'd') + "\n"), std::string(5000, 'd'));
  // 5000 characters but 5001 bytes, so a limit counted in bytes would refuse it.
  EXPECT_EQ(problem_description(std::string(4999, 'd') + "\xC3\xA9"), std::string(4999, 'd') + "\xC3\xA9");
  EXPECT_FALSE(problem_description(std::string(5001, 'd')));
  EXPECT_FALSE(problem_description(" \t\n "));
  EXPECT_FALSE(problem_description(""));
}

TEST(ProblemReport, adds_the_user_only_for_an_e_mail_that_is_not_blank) {
  const auto with = build_problem_report_event("It froze", std::string(" dj@example.com "), "diag", "0.35.0", kNow);
  // Comparing the whole object shows that the address is trimmed and that user holds no other key.
  EXPECT_EQ(with["user"], (nlohmann::json{{"email", "dj@example.com"}}));
  EXPECT_EQ(with["level"], "info");
  EXPECT_EQ(with["release"], "0.35.0");
  EXPECT_EQ(with["tags"]["kind"], "user_report");
  EXPECT_EQ(with["extra"]["diagnostics"], "diag");
  EXPECT_FALSE(build_problem_report_event("It froze", std::string("   "), "d", "0.35.0", kNow).contains("user"));
  EXPECT_FALSE(build_problem_report_event("It froze", std::nullopt, "d", "0.35.0", kNow).contains("user"));
}

TEST(Diagnostics, golden_text_with_and_without_node_status) {
  const SystemInfo system{"Linux", "6.1.0", "6.1.0-18-amd64", "x86_64"};
  DiagnosticsInput input;
  input.version = "0.35.0";
  input.shared_port = true;
  // The node's own errors come before node_error in the text, and both home paths and addresses
  // are scrubbed.
  input.node = DiagnosticsNode{true, 42, {{1, 44}, {16, 30}}, {"bind 192.168.1.20:6454 failed", "/home/bob/x"}};
  input.node_error = "port in use";
  EXPECT_EQ(diagnostics_text(input, system),
            "lumvik 0.35.0\n"
            "System: linux 6.1.0 (x86_64)\n"
            "Listening: shared port\n"
            "Art-Net node: running, 42 polls\n"
            "Universes receiving DMX: 1 (44 fps), 16 (30 fps)\n"
            "Error: bind <ip>:6454 failed\n"
            "Error: ~/x\n"
            "Error: port in use");

  // Without a node the text keeps its lines and shows zero polls and "none", while node_error is
  // still printed.
  DiagnosticsInput bare;
  bare.version = "0.35.0";
  bare.shared_port = false;
  bare.node_error = "Address not available on 10.0.0.9";
  EXPECT_EQ(diagnostics_text(bare, system),
            "lumvik 0.35.0\n"
            "System: linux 6.1.0 (x86_64)\n"
            "Listening: own address\n"
            "Art-Net node: not running, 0 polls\n"
            "Universes receiving DMX: none\n"
            "Error: Address not available on <ip>");
}

}  // namespace
}  // namespace lumvik
