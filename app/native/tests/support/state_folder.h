#pragma once
// The program's paths below one folder, and AppState's shows store loaded from them, for
// tests of the session code over real files.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/native/state/app_state.h"
#include "core/shows/shows_store.h"

namespace lumvik::testing {

inline AppPaths paths_below(const std::filesystem::path& root) {
  AppPaths paths;
  paths.data_dir = root / "data";
  paths.shows_dir = paths.data_dir / "shows";
  paths.fixtures_dir = paths.data_dir / "fixtures";
  paths.gdtf_share_dir = paths.data_dir / "gdtf-share";
  paths.recordings_root = root / "Recordings";
  paths.stats = paths.data_dir / "stats.json";
  paths.crash_report = paths.data_dir / "crash-report.json";
  paths.preferences = paths.data_dir / "preferences.json";
  paths.skipped_update = paths.data_dir / "skipped-update.txt";
  return paths;
}

// Gives the state a live side (when it has none) and the shows store of its folder.
inline void load_shows(AppState& app) {
  if (!app.live) app.live = std::make_shared<LiveShared>();
  auto store = load_shows_store(app.paths.shows_dir, app.paths.recordings_root);
  ASSERT_TRUE(store) << store.error().message;
  app.shows_store.with([&](ShowsStore& s) { s = std::move(*store); });
}

}  // namespace lumvik::testing
