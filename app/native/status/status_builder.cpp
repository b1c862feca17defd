#include "app/native/status/status_builder.h"

#include "app/native/session/recording_session.h"
#include "app/native/state/app_state.h"
#include "core/artnet/node_config.h"
#include "core/artnet/node_status.h"
#include "core/base/version.h"
#include "core/dmx/live_shared.h"
#include "core/shows/shows_store.h"

namespace lumvik {
namespace {

// The parts that other areas keep in the application state are read once the state holds
// them; until then their keys keep their empty values (null, "live").

template <typename State>
void copy_shows(State& app, StatusSnapshot& snapshot) {
  if constexpr (requires { app.shows_store.lock()->index; }) {
    auto store = app.shows_store.lock();
    snapshot.shows = store->index.shows;
    snapshot.active_show = store->index.active;
    snapshot.shows_rev = store->revision;
    snapshot.recordings_dir = active_recordings_folder(*store).string();
  }
}

template <typename State>
void copy_dmx_source(State& app, StatusSnapshot& snapshot) {
  if constexpr (requires { app.live->dmx.source; }) {
    std::lock_guard lock(app.live->dmx_mutex);
    snapshot.source = source_name(app.live->dmx.source);
  }
}

// Lock order: the running-node slot, then the node start error.
template <typename State>
void copy_node(State& app, StatusSnapshot& snapshot, std::chrono::steady_clock::time_point now) {
  if constexpr (requires { app.node.mutex; app.node.node; app.node_error.mutex; app.node_error.error; }) {
    std::lock_guard node_lock(app.node.mutex);
    if (app.node.node) snapshot.node = to_json(node_status(*app.node.node, now));
    std::lock_guard error_lock(app.node_error.mutex);
    if (app.node_error.error) snapshot.node_error = NodeErrorStatus{app.node_error.error->code, app.node_error.error->message};
  }
}

}  // namespace

StatusSnapshot build_status_snapshot(AppState& app, std::chrono::steady_clock::time_point now) {
  StatusSnapshot snapshot;
  snapshot.config = to_json(default_node_config());
  snapshot.app_version = std::string(kAppVersion);

  // Each of these alone, released before the next.
  copy_shows(app, snapshot);
  copy_dmx_source(app, snapshot);
  app.preferences.with([&](const Preferences& preferences) {
    snapshot.keep_in_menu_bar = preferences.keep_in_menu_bar;
    snapshot.seen_live = preferences.seen_live;
    snapshot.guide = preferences.guide;
    snapshot.record_music = preferences.record_music;
    snapshot.music_offset_ms = preferences.music_offset_ms;
  });

  // The recording in progress, then the loaded replay (recording slot before player slot).
  if (auto progress = recording_progress(app, now)) {
    snapshot.recording = RecordingStatus{progress->name, progress->file, progress->elapsed_ms, progress->frames, std::nullopt};
  }
  snapshot.playback = loaded_playback_status(app);

  app.shows_store.with([&](const ShowsStore& store) {
    snapshot.recordings_dir = active_recordings_folder(store).string();
    snapshot.shows = store.index.shows;
    snapshot.active_show = store.index.active;
    snapshot.shows_rev = store.revision;
  });

  copy_node(app, snapshot, now);
  snapshot.pending_crash = app.pending_crash.with([](bool pending) { return pending; });
  snapshot.mini_pinned = app.mini_pinned.load();
  return snapshot;
}

void respond_with_status(Reply& reply, AppState& app, const Result<void>& outcome) {
  if (!outcome) {
    reply.reject_text(outcome.error().message);
    return;
  }
  reply.resolve_json_text(status_to_json(build_status_snapshot(app)));
}

}  // namespace lumvik
