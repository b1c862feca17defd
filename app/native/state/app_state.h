#pragma once
// AppState: the one state object shared by commands, hooks and worker threads. The
// setup hook builds it once, on the main thread, before any window can send a command;
// it is never replaced and lives until the process ends.
//
// Every member sits behind its own lock (Guarded<T>), except the paths (never change)
// and mini_pinned (an atomic flag). Code takes one lock at a time. The only nestings,
// which fix the order:
//   status snapshot: node -> node_error -> live recording slot -> player -> pending_crash
//   show switching:  live recording slot -> shows_store -> player (DmxStore only after
//                    the recording slot is released)
//   recording start: live recording slot -> shows_store -> preferences -> music_capture
//   exit:            music_capture (held while the capture's threads are joined)
//   node start:      node (held while the old node's threads are joined)
// The DmxStore lock is never held together with another lock.
//
// Slots marked "(filled by ...)" belong to the helper building that part: replace the
// comment with the member (same name) and include its header.

#include <atomic>
#include <filesystem>
#include <memory>

#include "app/native/state/guarded.h"
#include "app/native/state/save_grants.h"
#include "audio/capture/music_capture.h"
#include "audio/convert/music_conversions.h"
#include "core/artnet/node_slots.h"
#include "core/assistant/assistant_client.h"
#include "core/crash/crash_reporter.h"
#include "core/dmx/live_shared.h"
#include "core/fixtures/user_fixture_store.h"
#include "core/prefs/preferences.h"
#include "core/recording/player.h"
#include "core/shows/shows_store.h"
#include "core/usage/analytics_state.h"

namespace lumvik {

// The folders and files fixed at start; built once by the setup hook.
struct AppPaths {
  std::filesystem::path data_dir;         // $XDG_DATA_HOME/app.lumvik
  std::filesystem::path shows_dir;        // data_dir/shows
  std::filesystem::path fixtures_dir;     // data_dir/fixtures
  std::filesystem::path gdtf_share_dir;   // data_dir/gdtf-share
  std::filesystem::path recordings_root;  // ~/Documents/lumvik/Recordings (or data_dir/recordings)
  std::filesystem::path stats;            // data_dir/stats.json
  std::filesystem::path crash_report;     // data_dir/crash-report.json
  std::filesystem::path preferences;      // data_dir/preferences.json
  std::filesystem::path skipped_update;   // data_dir/skipped-update.txt
};

// Where problem and crash reports go: empty when the build names no service.
struct ReportServiceConfig {
  std::string dsn;
  std::string ca_file;
};

struct AppState {
  explicit AppState(AppPaths paths_at_start, AssistantConfig assistant_at_start = {})
      : paths(std::move(paths_at_start)), assistant(std::move(assistant_at_start)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Never change after start: read without a lock.
  const AppPaths paths;
  // The assistant service (Read a manual, Describe): its address, empty when the build has none.
  const AssistantConfig assistant;

  // --- Live DMX (filled by artnet: core/dmx, core/artnet) ---
  std::shared_ptr<LiveShared> live = std::make_shared<LiveShared>();  // DmxStore, active-recording slot, subscribers
  NodeSlot node;              // the running Art-Net node (own lock)
  NodeErrorSlot node_error;   // the last node start error (own lock)

  // --- Recording and replay (core/recording) ---
  // The loaded replay (playing, paused or finished), or none.
  Guarded<std::unique_ptr<Player>> player;
  // The music capture of the recording in progress, or none.
  Guarded<std::unique_ptr<MusicCapture>> music_capture;
  // Music conversions still running; stopped and joined at exit.
  MusicConversions music_conversions;
  // A PulseAudio server answered the check made once at start (false until it did).
  std::atomic<bool> music_supported{false};
  // (the active recording lives in LiveShared's recording slot)

  // --- Stores (core/shows, core/fixtures; filled by open_app_stores at start) ---
  Guarded<ShowsStore> shows_store;
  Guarded<UserFixtureStore> user_fixtures;

  // --- Preferences (core/prefs): equal to the last file a command saved ---
  Guarded<Preferences> preferences;

  // --- Reports and analytics (core/usage, core/crash) ---
  // The privacy choices, the analytics service and the usage session (the analytics lock).
  SharedAnalytics analytics = std::make_shared<Guarded<AnalyticsState>>();
  // The crash-report client while crash reports are consented to (the client-slot lock,
  // taken before the analytics lock).
  Guarded<std::shared_ptr<CrashReporter>> crash_reporter;
  // The crash-report service's address and a test build's authority; set by the setup hook
  // before any command can run, never changed after.
  ReportServiceConfig report_service;

  // A pending crash report waits for the user's decision.
  Guarded<bool> pending_crash{false};

  // Paths the native save dialog answered, each good for one export.
  Guarded<SaveGrants> save_grants;

  // The mini window stays open when it loses focus; shown as miniPinned, never saved.
  std::atomic<bool> mini_pinned{false};
};

}  // namespace lumvik
