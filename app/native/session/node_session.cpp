/*
 * Joins the application state to the DMX core: it starts the node, gathers the activity flags,
 * reads status parts and launches the pump and heartbeat threads. The readers lock the part of the
 * state they look at and return copies or finished JSON, so no lock outlives a call. The threads
 * are detached and keep using the state after their start functions return.
 */
#include "app/native/session/node_session.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/native/session/reports_session.h"
#include "app/native/state/app_handle.h"
#include "app/native/state/app_state.h"
#include "app/native/status/status_tick.h"
#include "core/activity/activity_flags.h"
#include "core/activity/heartbeat.h"
#include "core/artnet/node_slots.h"
#include "core/artnet/node_status.h"
#include "core/dmx/pump.h"
#include "core/net/thread_name.h"

namespace lumvik {
namespace {

template <typename Body>
void spawn_detached(const char* name, const char* fatal_message, Body body) {
  try {
    // The detached thread keeps the bare name pointer, so callers must pass a string that outlives
    // it, such as a literal.
    std::thread([name, body = std::move(body)]() mutable {
      set_current_thread_name(name);
      body();
    }).detach();
  } catch (const std::system_error&) {
    std::fprintf(stderr, "%s\n", fatal_message);
    std::abort();
  }
}

}  // namespace

void start_node(AppState& state) { lumvik::start_node(state.node, state.node_error, state.live); }

std::uint32_t activity_flags(AppState& state) {
  const ActivitySources sources{
      state.live.get(),
      [&state] {
        auto player = state.player.lock();
        return *player != nullptr && (*player)->playback_status().playing;
      },
      [&state]() -> std::optional<std::string> {
        std::lock_guard lock(state.node_error.mutex);
        // No stored error gives nullopt; otherwise the code is copied while the lock is held.
        if (!state.node_error.error) return std::nullopt;
        return state.node_error.error->code;
      }};
  return lumvik::activity_flags(sources, std::chrono::steady_clock::now());
}

std::optional<nlohmann::ordered_json> node_status_json(AppState& state, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(state.node.mutex);
  // Without a node there is no status at all, rather than an empty object.
  if (!state.node.node) return std::nullopt;
  return to_json(node_status(*state.node.node, now));
}

nlohmann::ordered_json node_config_json() { return to_json(default_node_config()); }

std::string dmx_source_text(AppState& state) {
  std::lock_guard lock(state.live->dmx_mutex);
  return source_name(state.live->dmx.source);
}

void start_pump_thread(AppHandle& app) {
  PumpHooks hooks = status_pump_hooks(app.state, app.shell);
  spawn_detached("lumvik pump", "spawn pump thread",
                 [live = app.state.live, hooks = std::move(hooks)] { pump_loop(live, hooks); });
}

void start_heartbeat_thread(AppHandle& app) {
  // Nothing joins the thread, so the AppHandle must outlive it.
  AppHandle* handle = &app;
  spawn_detached("lumvik heartbeat", "spawn heartbeat thread", [handle] {
    heartbeat_loop([handle] { analytics_heartbeat(handle->state); });
  });
}

}  // namespace lumvik
