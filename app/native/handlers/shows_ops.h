#pragma once
// The bodies of the show commands, apart from argument decoding and the reply: each takes
// the shows lock only around its store work and never while it switches shows, stops the
// player or touches the DMX store.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/native/session/show_switch_live.h"
#include "core/base/error.h"

namespace lumvik {

struct AppState;
class ShellPort;

inline constexpr std::string_view kShowSavedEvent = "lumvik://show-saved";
inline constexpr std::string_view kOnlyShowText = "This is the only show; make another before deleting it.";
inline constexpr std::string_view kNotAShowText = "A show is a JSON object; nothing was saved.";

// A document the page sends is an object (its version and content are the page's).
Result<void> check_show_document(const nlohmann::ordered_json& show);

Result<std::optional<nlohmann::ordered_json>> load_show(AppState& state, std::string_view id);

// Writes the document, then tells the mini window (best effort).
Result<void> save_show(AppState& state, ShellPort& shell, std::string_view id, const nlohmann::ordered_json& show);

// `stage` null or absent: the new show has no document yet.
Result<void> create_show(AppState& state, ShowSwitchLive& live, std::string_view name,
                         const nlohmann::ordered_json* stage);

Result<void> duplicate_show(AppState& state, ShowSwitchLive& live, std::string_view id, std::string_view name);

Result<void> rename_show(AppState& state, std::string_view id, std::string_view name);

// Deleting the active show holds the active-recording slot from its check to the end of
// the delete, so a recording cannot start into the folder being removed.
Result<void> delete_show(AppState& state, ShowSwitchLive& live, std::string_view id, bool delete_recordings);

Result<std::uint64_t> count_show_recordings(AppState& state, std::string_view id);

// Writes exactly the PDF's bytes to the chosen path through the atomic writer.
// Writes the plan where the save dialog last answered that path (once; see save_grants.h).
Result<void> export_plan_pdf(AppState& state, std::string_view path, std::string_view pdf);

}  // namespace lumvik
