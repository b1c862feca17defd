#include "app/native/commands/dmx_subscription.h"

#include "app/native/commands/register_commands.h"
#include "app/native/state/app_state.h"

namespace lumvik {

void subscribe_dmx(LiveShared& live, const std::string& window, std::shared_ptr<ByteChannel> channel) {
  {
    std::lock_guard lock(live.subscribers_mutex);
    live.subscribers.insert_or_assign(window, std::move(channel));
  }
  std::lock_guard lock(live.dmx_mutex);  // taken only after the subscribers lock is released
  mark_all_dirty(live.dmx);
}

namespace {

// The body is registered once the application state holds the live block (`live`).
template <typename State>
void register_subscribe_dmx(CommandRegistry& registry) {
  if constexpr (requires(State& state) { subscribe_dmx(*state.live, std::string(), nullptr); }) {
    registry.add("subscribe_dmx", [](CommandCall& call) {
      State& state = call.state();
      subscribe_dmx(*state.live, call.window, call.args.channel("onFrames"));
      call.reply.resolve_null();
    });
  }
}

}  // namespace

void register_dmx_commands(CommandRegistry& registry) { register_subscribe_dmx<AppState>(registry); }

}  // namespace lumvik
