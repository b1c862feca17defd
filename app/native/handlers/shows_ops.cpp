/*
 * Carries out the show commands against the shows store, the live session and the file system.
 * Changes to the list of shows are made on a copy of the index, which is then written through the
 * store. Creating and duplicating finish their store work in a locked block, keep only the new id,
 * and switch to that show once the lock is released. Deleting the active show also holds the
 * recording slot and restarts the live side afterwards. Functions return at the first failing
 * step, except that a delete first brings the live side in line with what was really removed.
 */
#include "app/native/handlers/shows_ops.h"

#include <algorithm>
#include <system_error>

#include "app/native/session/show_switch.h"
#include "app/native/shell/shell_port.h"
#include "app/native/state/app_state.h"
#include "core/files/atomic_writer.h"
#include "core/files/write_guard.h"
#include "core/recording/recordings_list.h"
#include "core/shows/show_files.h"
#include "core/shows/show_names.h"

namespace lumvik {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Removes one show's folder (or its recordings folder). The path is always a direct child
// of its root made from a listed id; a symbolic link there is removed, never followed.
Result<void> remove_folder_tree(const fs::path& folder) {
  std::error_code error;
  // A folder that was never made counts as removed, so deleting a show without recordings
  // succeeds. Other status errors fall through to remove_all, which reports its own.
  if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return {};
  LUMVIK_TRY_VOID(check_write_path(folder));
  fs::remove_all(folder, error);
  if (error) return fail(error.message());
  return {};
}

// Under the shows lock: the store steps of a delete.
Result<void> delete_from_store(ShowsStore& store, std::string_view id, bool delete_recordings) {
  // Both folders are worked out before the index changes, while the id is still listed. A failure
  // here leaves the store and the disk as they were.
  LUMVIK_TRY(folder, listed_show_folder(store, id));
  LUMVIK_TRY(recordings, show_recordings_folder(store, id));
  if (store.index.shows.size() == 1) return fail(std::string(kOnlyShowText));
  ShowsIndex index = store.index;
  std::erase_if(index.shows, [&](const ShowInfo& show) { return show.id == id; });
  // At least one show is left, since the last one was refused above. With shows a and b and a
  // active, deleting a makes b active.
  if (index.active == id) index.active = index.shows.front().id;
  // The index goes first: if removing a folder then fails, files are left over, but no listed show
  // has lost its folder.
  LUMVIK_TRY_VOID(write_shows_index(store, index));
  LUMVIK_TRY_VOID(remove_folder_tree(folder));
  if (delete_recordings) LUMVIK_TRY_VOID(remove_folder_tree(recordings));
  return {};
}

}  // namespace

Result<void> check_show_document(const Json& show) {
  if (!show.is_object()) return fail(std::string(kNotAShowText));
  return {};
}

Result<std::optional<Json>> load_show(AppState& state, std::string_view id) {
  auto store = state.shows_store.lock();
  return read_show(*store, id);
}

Result<void> save_show(AppState& state, ShellPort& shell, std::string_view id, const Json& show) {
  // Checked before the lock is taken, so a document that isn't an object never reaches the store.
  LUMVIK_TRY_VOID(check_show_document(show));
  {
    auto store = state.shows_store.lock();
    LUMVIK_TRY_VOID(write_show(*store, id, show));
  }
  // Sent after the lock is released, so a listener can load the show at once. The payload is the
  // id as a JSON string; the replace handler swaps invalid UTF-8 for a replacement character where
  // the default would throw.
  shell.emit_to("mini", kShowSavedEvent, Json(std::string(id)).dump(-1, ' ', false, Json::error_handler_t::replace));
  return {};
}

Result<void> create_show(AppState& state, ShowSwitchLive& live, std::string_view name, const Json* stage) {
  // Asked before anything is created, so a running recording doesn't leave behind a new show that
  // can't be switched to.
  LUMVIK_TRY_VOID(ensure_not_recording(live));
  if (stage != nullptr && !stage->is_null()) LUMVIK_TRY_VOID(check_show_document(*stage));
  std::string id;
  {
    auto store = state.shows_store.lock();
    LUMVIK_TRY(trimmed, validate_show_name(name));
    LUMVIK_TRY_VOID(check_room_for_a_show(*store));
    id = new_show_id(*store, trimmed);
    const fs::path folder = store->shows_folder / id;
    LUMVIK_TRY_VOID(check_write_path(folder));
    std::error_code error;
    // The folder exists before the index lists it, and the index lists the show before its
    // document is written.
    fs::create_directories(folder, error);
    if (error) return fail(error.message());
    ShowsIndex index = store->index;
    index.shows.push_back({id, trimmed});
    LUMVIK_TRY_VOID(write_shows_index(*store, index));
    if (stage != nullptr && !stage->is_null()) LUMVIK_TRY_VOID(write_show(*store, id, *stage));
  }
  return switch_active_show(state, live, id);
}

Result<void> duplicate_show(AppState& state, ShowSwitchLive& live, std::string_view id, std::string_view name) {
  LUMVIK_TRY_VOID(ensure_not_recording(live));
  std::string new_id;
  {
    auto store = state.shows_store.lock();
    LUMVIK_TRY(made, duplicate_show_folder(*store, id, name));
    new_id = std::move(made);
  }
  return switch_active_show(state, live, new_id);
}

Result<void> rename_show(AppState& state, std::string_view id, std::string_view name) {
  auto store = state.shows_store.lock();
  // An unknown id is reported ahead of a bad name. The id and folder stay the same through a
  // rename; only the display name changes.
  if (!store->index.lists(id)) return fail(no_show_text(id));
  LUMVIK_TRY(trimmed, validate_show_name(name));
  ShowsIndex index = store->index;
  for (ShowInfo& show : index.shows) {
    if (show.id == id) show.name = trimmed;
  }
  return write_shows_index(*store, index);
}

Result<void> delete_show(AppState& state, ShowSwitchLive& live, std::string_view id, bool delete_recordings) {
  bool was_active = false;
  {
    auto store = state.shows_store.lock();
    // Read under a short lock of its own, because the recording slot has to be taken before the
    // shows lock, not inside it.
    was_active = store->index.active == id;
  }
  // Held from the check to the end of the delete (order: recording slot -> shows -> player).
  std::unique_lock<std::mutex> slot;
  // Deleting an inactive show leaves the slot unlocked and doesn't ask about recordings.
  if (was_active) {
    slot = live.lock_recording_slot();
    if (live.recording_active()) return fail(std::string(kStopRecordingToSwitchText));
  }
  // Kept instead of returned at once: a delete can fail after the index was written, and the live
  // side must then still move to the new active show.
  Result<void> outcome;
  {
    auto store = state.shows_store.lock();
    outcome = delete_from_store(*store, id, delete_recordings);
  }
  bool still_listed = false;
  {
    auto store = state.shows_store.lock();
    still_listed = store->index.lists(id);
  }
  // Decided by the index, not by the outcome. If the folder removal failed but the show is gone
  // from the list, the live steps run; if the index write failed and it is still listed, the
  // session carries on unchanged.
  if (was_active && !still_listed) {
    live.stop_replay();
    slot.unlock();  // node threads deliver frames through the recording slot: free it first
    live.reset_dmx_to_live();
    live.restart_node();
  }
  return outcome;
}

Result<std::uint64_t> count_show_recordings(AppState& state, std::string_view id) {
  auto store = state.shows_store.lock();
  LUMVIK_TRY(folder, show_recordings_folder(*store, id));
  return list_recording_summaries(folder).size();
}

Result<void> export_plan_pdf(AppState& state, std::string_view path_text, std::string_view pdf) {
  // Tested before the path's one-time grant is taken, so refused data doesn't use it up.
  // "%PDF-1.7" passes, "%PDF" is too short.
  if (pdf.size() < 5 || !pdf.starts_with("%PDF-")) return fail("not a PDF");
  LUMVIK_TRY(path, take_export_target(*state.save_grants.lock(), path_text));
  if (auto written = write_atomic(path, pdf); !written) return fail(path.string() + ": " + written.error().message);
  return {};
}

}  // namespace lumvik
