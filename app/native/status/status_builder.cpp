#include "app/native/status/status_builder.h"

#include "app/native/session/recording_session.h"
#include "app/native/state/app_state.h"
#include "core/base/version.h"

namespace lumvik {
namespace {

// The node configuration the node always starts with (shared bind on Linux).
nlohmann::ordered_json default_config_json() {
  nlohmann::ordered_json config = nlohmann::ordered_json::object();
  config["shortName"] = "lumvik";
  config["portAddresses"] = {0, 1, 2, 3};
  nlohmann::ordered_json bind = nlohmann::ordered_json::object();
  bind["mode"] = "shared";
  config["bind"] = std::move(bind);
  config["replyBroadcast"] = true;
  config["styleVisual"] = false;
  return config;
}

}  // namespace

StatusSnapshot build_status_snapshot(AppState& app, std::chrono::steady_clock::time_point now) {
  StatusSnapshot snapshot;
  snapshot.config = default_config_json();
  snapshot.app_version = std::string(kAppVersion);

  // Each of these alone, released before the next.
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
