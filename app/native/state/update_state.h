#pragma once
// UpdateState: what the update commands and the exit share. The updater itself comes
// later; without an update service configured `enabled` is false.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/native/state/guarded.h"

namespace lumvik {

struct UpdateSlots {
  std::optional<nlohmann::json> found;             // the manifest entry of the last check
  std::optional<std::vector<std::uint8_t>> downloaded;  // an archive waiting to be installed
};

struct UpdateState {
  explicit UpdateState(std::filesystem::path skipped, bool updater_enabled)
      : skipped_path(std::move(skipped)), enabled(updater_enabled) {}
  UpdateState(const UpdateState&) = delete;
  UpdateState& operator=(const UpdateState&) = delete;

  const std::filesystem::path skipped_path;  // skipped-update.txt
  Guarded<UpdateSlots> slots;
  const bool enabled;
  std::atomic<bool> downloading{false};
  std::atomic<bool> installing{false};
};

}  // namespace lumvik
