#pragma once
// UpdateState: what the update commands and the exit share. Updates are on only when the
// build names an update service and its key and the program runs from an install tree it
// may write; then `updater` holds both.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/native/state/guarded.h"
#include "core/desktop/open_in_browser.h"
#include "core/update/install_tree.h"
#include "core/update/updater.h"

namespace lumvik {

// The service and the tree an update goes into.
struct Updater {
  UpdaterSettings settings;
  InstallTree tree;
};

// An update whose archive was downloaded and passed every check, waiting to be installed.
struct DownloadedUpdate {
  UpdateHandle update;
  std::vector<std::uint8_t> bytes;
};

struct UpdateSlots {
  std::optional<UpdateHandle> available;  // what the last check found
  std::optional<DownloadedUpdate> downloaded;
};

struct UpdateState {
  explicit UpdateState(std::filesystem::path skipped, bool updater_enabled)
      : skipped_path(std::move(skipped)), enabled(updater_enabled) {}
  UpdateState(std::filesystem::path skipped, std::optional<Updater> updater_at_start)
      : skipped_path(std::move(skipped)), updater(std::move(updater_at_start)), enabled(updater.has_value()) {}
  UpdateState(const UpdateState&) = delete;
  UpdateState& operator=(const UpdateState&) = delete;

  const std::filesystem::path skipped_path;  // skipped-update.txt
  const std::optional<Updater> updater;
  Guarded<UpdateSlots> slots;  // the update lock
  const bool enabled;
  std::atomic<bool> downloading{false};
  std::atomic<bool> installing{false};

  // Set by the setup hook before any command runs. The maker's what's-new page (empty:
  // none), the program that opens it, and how the program restarts into a new version.
  std::string whats_new_url;
  const char* open_program = kOpenProgram;
  std::function<void(const std::filesystem::path& program)> restart = [](const std::filesystem::path&) {};
};

}  // namespace lumvik
