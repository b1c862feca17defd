// The privacy choices and the page's reports: consent for analytics and crash reports,
// caught and crashing UI errors, the pending crash report and the user's problem reports.

#include <filesystem>

#include "app/native/handlers/register_commands.h"
#include "app/native/handlers/status_reply.h"
#include "app/native/session/reports_session.h"
#include "app/native/state/app_state.h"
#include "app/native/status/status_builder.h"
#include "core/base/system_info.h"
#include "core/base/version.h"
#include "core/crash/pending_crash.h"
#include "core/crash/report_post.h"
#include "core/reports/diagnostics.h"
#include "core/reports/report_events.h"
#include "core/usage/usage_consent.h"

namespace lumvik {
namespace {

constexpr const char* kNoCrashReportText = "There is no crash report to send.";
// The one answer for whatever problem_description refuses, whether too long or otherwise unusable.
constexpr const char* kDescribeProblemText = "Describe the problem in up to 5000 characters.";

// Built anew for each post from the report service's ca_file.
HttpsSettings report_https(const AppState& app) { return program_https_settings(app.report_service.ca_file); }

// Shared by both UI error commands. A missing component stack becomes empty text, and the event
// carries the time at which the command is handled, not the moment the error arose.
ReportEvent ui_error_event(const CommandCall& call) {
  return build_ui_error_event(call.args.text("message"), call.args.text("stack"),
                              call.args.optional_text("componentStack").value_or(""), wall_clock_now());
}

// What the diagnostics need of a status snapshot.
DiagnosticsInput diagnostics_input(const StatusSnapshot& status) {
  // Only chosen fields are copied, so the rest of the config and of the node's status stays out of
  // the diagnostics.
  DiagnosticsInput input;
  input.version = status.app_version;
  // Only the exact value "own" clears this flag; a missing bind mode reads as empty text and
  // therefore counts as shared.
  input.shared_port = status.config.value("/bind/mode"_json_pointer, std::string()) != "own";
  // Without a node status, input.node stays unset, which keeps "no node" distinct from a node that
  // reports running as false.
  if (status.node) {
    const auto& node = *status.node;
    DiagnosticsNode read;
    // Missing keys give false, zero or an empty array, so a partial node status still yields
    // diagnostics.
    read.running = node.value("running", false);
    read.polls = node.value("polls", std::uint64_t{0});
    for (const auto& universe : node.value("universes", nlohmann::ordered_json::array())) {
      read.universes.push_back({universe.value("portAddress", std::uint64_t{0}), universe.value("fps", std::uint64_t{0})});
    }
    for (const auto& error : node.value("errors", nlohmann::ordered_json::array())) {
      // Other entries are skipped, because get<std::string> throws when the value is not a string.
      if (error.is_string()) read.errors.push_back(error.get<std::string>());
    }
    input.node = std::move(read);
  }
  // Set independently of the node above, so the diagnostics can hold a node, an error, both or
  // neither.
  if (status.node_error) input.node_error = status.node_error->message;
  return input;
}

// Both handlers change the consent inside the analytics wrapper and reply only after it has
// returned, so the status is not built while the analytics state is held.
void register_consent_commands(CommandRegistry& registry) {
  registry.add("set_analytics_consent", [](CommandCall& call) {
    AppState& app = call.state();
    const auto outcome = app.analytics->with([&](AnalyticsState& state) {
      return apply_analytics_consent(state, call.args.boolean("consent"), app.paths.stats);
    });
    respond_with_status(call.reply, app, outcome);
  });

  registry.add("set_crash_reports_consent", [](CommandCall& call) {
    AppState& app = call.state();
    const auto outcome = app.analytics->with([&](AnalyticsState& state) {
      return apply_crash_reports_consent(state, call.args.boolean("consent"), app.paths.stats);
    });
    // A failed change ends here, so the crash reporter is not set up again for a choice that was
    // not applied.
    if (!outcome) return call.reply.reject_text(outcome.error().message);
    init_crash_reporter(app);  // after the analytics lock is released
    respond_with_status(call.reply, app);
  });
}

void register_ui_error_commands(CommandRegistry& registry) {
  // Consent is checked here, natively: without an enabled client nothing is built or sent.
  registry.add("report_ui_error", [](CommandCall& call) {
    auto client = default_crash_reporter();
    // A missing or disabled client is a normal answer, not an error: the page gets false. The
    // event is built only past this point, so its arguments stay unread until then.
    if (!client || !client->enabled()) return call.reply.resolve(nlohmann::json(false));
    call.reply.resolve(nlohmann::json(client->capture(ui_error_event(call))));
  });

  registry.add("send_ui_crash", [](CommandCall& call) {
    AppState& app = call.state();
    ReportEvent event = ui_error_event(call);
    // The event builder is not given the program version, so it is added before posting.
    event["release"] = std::string(kAppVersion);
    const auto sent = post_report_envelope(app.report_service.dsn, std::move(event), report_https(app));
    if (!sent) return call.reply.reject_text(sent.error().message);
    call.reply.resolve_null();
  });
}

// Sending and discarding finish alike: the file is removed, the flag is cleared, and the status
// then shows the result. Only sending needs a readable report first.
void register_pending_crash_commands(CommandRegistry& registry) {
  registry.add("send_pending_crash", [](CommandCall& call) {
    AppState& app = call.state();
    auto event = read_pending_crash(app.paths.crash_report);
    if (!event) return call.reply.reject_text(kNoCrashReportText);
    const auto sent = post_report_envelope(app.report_service.dsn, std::move(*event), report_https(app));
    if (!sent) return call.reply.reject_text(sent.error().message);  // the report and the flag stay
    // With an error_code, remove reports failure without throwing, so a file that is already gone
    // does not keep the flag from being cleared.
    std::error_code ignored;
    std::filesystem::remove(app.paths.crash_report, ignored);
    *app.pending_crash.lock() = false;
    respond_with_status(call.reply, app);
  });

  registry.add("discard_pending_crash", [](CommandCall& call) {
    AppState& app = call.state();
    // Whether a report exists is not checked, so discarding twice gives the same kind of answer.
    std::error_code ignored;
    std::filesystem::remove(app.paths.crash_report, ignored);
    *app.pending_crash.lock() = false;
    respond_with_status(call.reply, app);
  });
}

void register_problem_report_command(CommandRegistry& registry) {
  registry.add("send_problem_report", [](CommandCall& call) {
    AppState& app = call.state();
    const auto description = problem_description(call.args.text("description"));
    // Refused before the snapshot is built, so an unusable description costs no diagnostics and no
    // post.
    if (!description) return call.reply.reject_text(kDescribeProblemText);
    // Taken while the command runs, so the diagnostics show the program as it is when the report
    // is sent, not when the problem occurred.
    const std::string diagnostics = diagnostics_text(diagnostics_input(build_status_snapshot(app)), system_info());
    auto event = build_problem_report_event(*description, call.args.optional_text("email"), diagnostics,
                                            std::string(kAppVersion), wall_clock_now());
    const auto sent = post_report_envelope(app.report_service.dsn, std::move(event), report_https(app));
    // This handler keeps no copy of the report; after a failed post the page has to send the
    // description again.
    if (!sent) return call.reply.reject_text(sent.error().message);
    call.reply.resolve_null();
  });
}

}  // namespace

// The only function here that other files can call. Its four helpers just add handlers and do not
// depend on each other's order.
void register_report_commands(CommandRegistry& registry) {
  register_consent_commands(registry);
  register_ui_error_commands(registry);
  register_pending_crash_commands(registry);
  register_problem_report_command(registry);
}

}  // namespace lumvik
