#pragma once
// Privacy choices, usage analytics and crash reporting in the running program: what the
// setup hook reads at start, the analytics' turn in the status tick, the heartbeat and the
// exit, and the crash-report client that follows the user's consent.

#include <string>

#include "app/native/state/app_state.h"

namespace lumvik {

struct ReportsStart {
  std::string version;        // the program version text
  std::string analytics_host;  // empty: no analytics service
  std::string analytics_key;
  std::string crash_report_dsn;  // empty: no crash-report service
  std::string ca_file;           // a test build's authority, else empty
};

// At start, while AppState is built: the crash hook, the pending crash report, stats.json
// and the analytics service.
void start_reports(AppState& app, const ReportsStart& start);

// Applies the crash-report consent to the client slot: starts, keeps or closes the client.
// Never fails (an address that does not parse leaves no client).
void init_crash_reporter(AppState& app);

// The analytics' turn in the status tick and the heartbeat: one round under the analytics
// lock, then the flush without it.
void analytics_status_tick(AppState& app);
void analytics_heartbeat(AppState& app);

// At exit: the session's end, posted on one thread the exit waits for at most 2 s.
void analytics_exit(AppState& app);

// At exit: the crash-report client gets its shutdown time (2 s) for what it has queued.
void close_crash_reporter(AppState& app);

}  // namespace lumvik
