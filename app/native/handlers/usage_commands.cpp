// The page's part in the usage analytics: its figures (report_usage) and a few user
// actions (track_usage). Each makes its events under the analytics lock and flushes them
// after it; without consent nothing is made and both still answer null.

#include "app/native/handlers/register_commands.h"
#include "app/native/session/node_session.h"
#include "app/native/state/app_state.h"
#include "core/usage/analytics_sender.h"
#include "core/usage/usage_events.h"

namespace lumvik {

void register_usage_commands(CommandRegistry& registry) {
  registry.add("report_usage", [](CommandCall& call) {
    AppState& app = call.state();
    const std::uint32_t flags = activity_flags(app);
    const auto& usage = call.args.get<Usage>("usage");
    auto events = app.analytics->with(
        [&](AnalyticsState& state) { return record_usage_report(state, usage, flags, wall_clock_now()); });
    flush_analytics(app.analytics, std::move(events));
    call.reply.resolve_null();
  });

  registry.add("track_usage", [](CommandCall& call) {
    AppState& app = call.state();
    const std::uint32_t flags = activity_flags(app);
    const auto& action = call.args.get<UsageEvent>("event");
    auto events = app.analytics->with(
        [&](AnalyticsState& state) { return track_usage_action(state, action, flags, wall_clock_now()); });
    flush_analytics(app.analytics, std::move(events));
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
