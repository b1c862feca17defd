#pragma once
// Making usage events: the usage session (start, 23-hour rotation, end), its activity time,
// and the once-per-session milestones. Every operation runs with the analytics lock held,
// is given the activity word and the wall-clock time, and returns the events it made, in
// order; nothing is kept or sent here (see analytics_sender.h).

#include <nlohmann/json.hpp>

#include "core/usage/analytics_state.h"
#include "core/usage/usage_input.h"

namespace lumvik {

// One capture payload: api_key, event, distinct_id, properties, timestamp (keys of both
// levels in byte order, as nlohmann::json keeps them).
using AnalyticsEvent = nlohmann::json;
using AnalyticsEvents = std::vector<AnalyticsEvent>;

// A session older than this many whole seconds (23 hours less one) is replaced.
inline constexpr long long kMaxSessionSeconds = 82'799;
inline constexpr std::chrono::seconds kMaxActiveGap{5};
inline constexpr std::chrono::seconds kRenderPerformanceEvery{570};

// Keeps the report (when analytics is enabled), then one tick.
AnalyticsEvents record_usage_report(AnalyticsState& state, const Usage& usage, std::uint32_t flags, WallTime now);

// One tick: session upkeep, activity time, then dmx_received, replay_started and
// node_start_failed as they first happen in the session.
AnalyticsEvents track_event(AnalyticsState& state, std::uint32_t flags, WallTime now);

// A tick, then the action's own event when a session runs.
AnalyticsEvents track_usage_action(AnalyticsState& state, const UsageEvent& action, std::uint32_t flags, WallTime now);

// The heartbeat's round: a tick, and "heartbeat" while live DMX arrives or a replay plays.
AnalyticsEvents heartbeat_round(AnalyticsState& state, std::uint32_t flags, WallTime now);

// At exit: the session's upkeep, its end, and the report and session dropped.
AnalyticsEvents exit_round(AnalyticsState& state, std::uint32_t flags, WallTime now);

// The parts, for the callers above and the tests.
AnalyticsEvents tick_session(AnalyticsState& state, std::uint32_t flags, WallTime now);
void accumulate_active_time(AnalyticsState& state, std::uint32_t flags, WallTime now);
AnalyticsEvent end_session(const AnalyticsState& state, const UsageSession& session, std::uint32_t flags, WallTime now);
AnalyticsEvent queue_analytics_event(const AnalyticsState& state, const UsageSession& session, std::string_view name,
                                     std::uint32_t flags, WallTime now, nlohmann::json own = nlohmann::json::object());

// The failure kind of the activity word's top byte: "address_not_available",
// "port_in_use", "io".
std::string_view node_failure_code(std::uint8_t kind);

}  // namespace lumvik
