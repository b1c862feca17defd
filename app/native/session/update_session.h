#pragma once
// The update commands' work on UpdateState: the check, the download with its progress,
// the restart into a downloaded version and the install at exit.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/native/state/app_state.h"
#include "app/native/state/update_state.h"

namespace lumvik {

inline constexpr const char* kAlreadyDownloadingText = "The update is already downloading.";
inline constexpr const char* kNoUpdateText = "There is no update to install. Check for updates first.";
inline constexpr const char* kAlreadyInstallingText = "An update is already installing.";
inline constexpr const char* kStopRecordingToUpdateText = "Stop the recording before updating.";

// With the update lock held: the one place the available update changes. True when the
// downloaded update is that very version (it is then kept; else it is dropped).
bool set_available_update(UpdateSlots& slots, std::optional<UpdateHandle> update);

// The check result {version, currentVersion, notes, releaseNotes, ready}, or null.
Result<nlohmann::ordered_json> check_for_update(UpdateState& update, bool manual);

// The downloaded version, or nothing when the available update changed meanwhile.
// `progress` gets {downloaded, total} after each piece.
Result<std::optional<std::string>> download_update(UpdateState& update,
                                                   const std::function<void(nlohmann::ordered_json)>& progress);

// Installs the downloaded update and asks for the restart; refused while a recording runs.
Result<void> restart_to_update(UpdateState& update, AppState& app);

// At exit, once: the downloaded update installed (a failure is not reported).
void install_at_exit(UpdateState& update);

// The what's-new page in `language` ("en", "de", "es", "fr", "it", "pt-BR").
Result<void> open_whats_new_page(const UpdateState& update, std::string_view language);

}  // namespace lumvik
