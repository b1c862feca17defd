/*
 * Starts crash reporting and usage analytics, runs the analytics rounds and shuts both down.
 * start_reports fills the service settings and the analytics state that the other functions read,
 * so it has to run first. Tick and heartbeat share one round helper and differ in the round
 * function they pass. The crash-report client lives in a locked slot that init_crash_reporter
 * brings in line with the stored consent.
 */
#include "app/native/session/reports_session.h"

#include "app/native/session/node_session.h"
#include "core/crash/crash_hook.h"
#include "core/crash/pending_crash.h"
#include "core/crash/report_post.h"
#include "core/usage/analytics_sender.h"
#include "core/usage/usage_events.h"

namespace lumvik {
namespace {

// One analytics round: the activity word read before the analytics lock, the round under
// it, the flush after it.
template <typename Round>
void analytics_round(AppState& app, Round round) {
  const std::uint32_t flags = activity_flags(app);
  auto events = app.analytics->with([&](AnalyticsState& state) { return round(state, flags, wall_clock_now()); });
  flush_analytics(app.analytics, std::move(events));
}

}  // namespace

void start_reports(AppState& app, const ReportsStart& start) {
  install_crash_hook(app.paths.crash_report, start.version);
  *app.pending_crash.lock() = read_pending_crash(app.paths.crash_report).has_value();
  app.report_service = ReportServiceConfig{start.crash_report_dsn, start.ca_file};
  app.analytics->with([&](AnalyticsState& state) {
    state.version = start.version;
    state.stats = read_usage_stats(app.paths.stats);
    if (!start.analytics_host.empty() && !start.analytics_key.empty()) {
      state.config = AnalyticsConfig{start.analytics_host, start.analytics_key, start.ca_file};
    }
  });
}

void init_crash_reporter(AppState& app) {
  // The slot stays locked through the whole decision, with the analytics lock taken briefly inside
  // it, so two calls cannot both see an empty slot and each build a client.
  auto slot = app.crash_reporter.lock();
  const bool consent = app.analytics->with([](const AnalyticsState& state) { return state.stats.crash_reports == true; });
  if (consent && !*slot) {
    auto dsn = parse_sentry_dsn(app.report_service.dsn);
    // The slot stays empty here, so a later call with consent tries again.
    if (!dsn) return;  // no usable address: no client
    ensure_crash_hook_installed();
    std::string release = app.analytics->with([](const AnalyticsState& state) { return state.version; });
    auto client = std::make_shared<CrashReporter>(
        CrashReporterSettings{*dsn, std::move(release), https_envelope_transport(app.report_service.ca_file)});
    set_default_crash_reporter(client);
    *slot = std::move(client);
  } else if (!consent && *slot) {
    (*slot)->close();  // stays the default, disabled
    slot->reset();
  }
}

void analytics_status_tick(AppState& app) { analytics_round(app, track_event); }

void analytics_heartbeat(AppState& app) { analytics_round(app, heartbeat_round); }

void analytics_exit(AppState& app) {
  const std::uint32_t flags = activity_flags(app);
  // Copied out under the lock, so posting needs no analytics lock; without a config the round
  // still runs but nothing is posted.
  std::optional<AnalyticsConfig> config;
  auto events = app.analytics->with([&](AnalyticsState& state) {
    config = state.config;
    return exit_round(state, flags, wall_clock_now());
  });
  if (config) post_exit_events(*config, std::move(events));
}

void close_crash_reporter(AppState& app) {
  // The copied pointer keeps the client alive during close, even if the slot is reset meanwhile.
  std::shared_ptr<CrashReporter> client = *app.crash_reporter.lock();
  if (client) client->close();  // waits without the slot's lock
}

}  // namespace lumvik
