#include "app/native/status/status_builder.h"

#include <mutex>

#include "app/native/state/app_state.h"
#include "audio/base/host_time.h"
#include "core/artnet/node_config.h"
#include "core/artnet/node_status.h"
#include "core/base/utf8_text.h"
#include "core/base/version.h"
#include "core/dmx/live_shared.h"
#include "core/recording/live_recording.h"
#include "core/shows/shows_store.h"

namespace lumvik {
namespace {

// The parts read under one lock each, every lock released before the next is taken.
void copy_alone(AppState& app, StatusSnapshot& snapshot) {
  app.shows_store.with([&](const ShowsStore& store) {
    snapshot.shows = store.index.shows;
    snapshot.active_show = store.index.active;
    snapshot.shows_rev = store.revision;
    snapshot.recordings_dir = path_text(active_recordings_folder(store));
  });
  {
    std::lock_guard lock(app.live->dmx_mutex);
    snapshot.source = source_name(app.live->dmx.source);
  }
  app.preferences.with([&](const Preferences& preferences) {
    snapshot.keep_in_menu_bar = preferences.keep_in_menu_bar;
    snapshot.seen_live = preferences.seen_live;
    snapshot.guide = preferences.guide;
    snapshot.record_music = preferences.record_music;
    snapshot.music_offset_ms = preferences.music_offset_ms;
  });
  snapshot.music_supported = app.music_supported.load();
  app.analytics->with([&](const AnalyticsState& state) {
    snapshot.analytics_consent = state.stats.consent;
    snapshot.crash_reports_consent = state.stats.crash_reports;
  });
}

// The music capture's state, read under the music-capture lock alone.
std::optional<std::string> music_capture_state(AppState& app) {
  auto capture = app.music_capture.lock();
  if (!*capture) return std::nullopt;
  return std::string(music_state_name((*capture)->state(host_time_now_ns())));
}

std::optional<RecordingStatus> recording_status(const std::unique_ptr<LiveRecorder>& slot,
                                                std::chrono::steady_clock::time_point now) {
  const LiveRecording* live = live_recording_in(slot);
  if (!live) return std::nullopt;
  const ActiveRecording& recording = live->recording();
  return RecordingStatus{recording.meta.name, path_text(recording.path.filename()),
                         whole_ms_between(recording.started, now), recording.frames, std::nullopt};
}

}  // namespace

StatusSnapshot build_status_snapshot(AppState& app, std::chrono::steady_clock::time_point now) {
  StatusSnapshot snapshot;
  snapshot.config = to_json(default_node_config());
  snapshot.app_version = std::string(kAppVersion);
  copy_alone(app, snapshot);
  const std::optional<std::string> music = music_capture_state(app);

  // These five are held together until the snapshot is assembled, so the node, the
  // recording, the replay and the crash flag are one moment's picture. Lock order: running
  // node slot -> node start error -> active-recording slot -> player slot -> pending crash
  // (released in reverse as the guards leave scope).
  std::lock_guard node_lock(app.node.mutex);
  std::lock_guard error_lock(app.node_error.mutex);
  std::lock_guard recording_lock(app.live->recording_mutex);
  auto player = app.player.lock();
  auto pending_crash = app.pending_crash.lock();

  if (app.node.node) snapshot.node = to_json(node_status(*app.node.node, now));  // takes the node's statistics lock briefly
  if (app.node_error.error) snapshot.node_error = NodeErrorStatus{app.node_error.error->code, app.node_error.error->message};
  snapshot.recording = recording_status(app.live->recording, now);
  if (snapshot.recording) snapshot.recording->music = music;
  if (*player) snapshot.playback = (*player)->playback_status();
  snapshot.pending_crash = *pending_crash;
  snapshot.mini_pinned = app.mini_pinned.load();
  return snapshot;
}

}  // namespace lumvik
