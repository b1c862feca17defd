/*
 * Loads the shows index, repairs or rebuilds it when it cannot be used, and hands out ids and
 * folders for shows. Loading ends with the stored index, with one whose active id was corrected,
 * or with a rebuild from the folders on disk and whatever names could be recovered. Changes to the
 * index go through write_shows_index, which writes the file before the store in memory. The folder
 * functions check an id against that index before making a path from it.
 */
#include "core/shows/shows_store.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/base/utf8_text.h"
#include "core/files/atomic_writer.h"
#include "core/files/bounded_read.h"
#include "core/files/damaged_file.h"
#include "core/files/read_limits.h"
#include "core/files/path_name.h"
#include "core/files/write_guard.h"
#include "core/shows/show_names.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIndexFile = "index.json";
constexpr std::string_view kSetAsideIndexPrefix = "index.broken-";

// Folder names of the shows folder that can be show ids, sorted by their bytes.
std::vector<std::string> show_folder_names(const fs::path& shows_folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(shows_folder, error);
  // A folder that cannot be opened, or does not exist yet, counts as holding no shows.
  if (error) return names;
  for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
    // A failure partway keeps the names found so far.
    if (error) break;
    std::error_code type_error;
    if (!it->is_directory(type_error)) continue;  // follows symbolic links
    std::string name = it->path().filename().string();
    if (!is_utf8(name) || !is_safe_path_name(name)) continue;
    if (name.starts_with(kSetAsideIndexPrefix)) continue;  // a damaged index that was a folder
    names.push_back(std::move(name));
  }
  // rebuild_shows_index searches this list with binary_search, which needs it sorted.
  std::sort(names.begin(), names.end());
  return names;
}

bool is_empty_folder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A folder that cannot be read does not count as empty.
  return !error && entries == fs::directory_iterator();
}

// Whether anything is known to exist at the path; an unanswerable question counts as no.
bool entry_exists(const fs::path& path) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone still occupies its
  // name.
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

std::string no_show_text(std::string_view id) {
  return "There is no show \u201C" + quoted_prefix(id) + "\u201D.";
}

Result<void> write_shows_index(ShowsStore& store, const ShowsIndex& index) {
  const std::string text = serialize_shows_index(index);
  const fs::path path = store.shows_folder / kIndexFile;
  LUMVIK_TRY_VOID(check_write_path(path));
  std::error_code error;
  fs::create_directories(store.shows_folder, error);
  if (error) return fail(error.message());
  LUMVIK_TRY_VOID(write_via_json_tmp(path, text));
  // Reached only after the file is written: a failed write leaves the index and the revision in
  // memory unchanged.
  store.index = index;
  ++store.revision;
  return {};
}

// Builds an index from the folders that exist, using known only for order, names and the active
// id. With folders a, b and c and known listing b then a, the result is b, a, c, where c gets its
// folder name as display name.
Result<void> rebuild_shows_index(ShowsStore& store, const RecoveredIndex& known) {
  const std::vector<std::string> names = show_folder_names(store.shows_folder);
  const bool only_empty_default =
      names.size() == 1 && names[0] == kDefaultShowId && is_empty_folder(store.shows_folder / names[0]);
  ShowsIndex index;
  const bool default_named = std::any_of(known.shows.begin(), known.shows.end(),
                                         [](const ShowInfo& show) { return show.id == kDefaultShowId; });
  // Starts over with the default show when there are no folders, or just an empty default folder
  // that the recovered index does not name. If it does name it, the other branch keeps that name.
  if (names.empty() || (only_empty_default && !default_named)) {
    LUMVIK_TRY_VOID(check_write_path(store.shows_folder / kDefaultShowId));
    std::error_code error;
    fs::create_directories(store.shows_folder / kDefaultShowId, error);
    if (error) return fail(error.message());
    index.active = kDefaultShowId;
    index.shows.push_back({std::string(kDefaultShowId), std::string(kDefaultShowName)});
    // True only when neither a folder nor a recovered entry hints at earlier shows; an empty
    // default folder already on disk makes it false.
    store.first_show = names.empty() && known.shows.empty();
  } else {
    auto has_folder = [&](const std::string& id) { return std::binary_search(names.begin(), names.end(), id); };
    for (const ShowInfo& show : known.shows) {
      // A recovered show whose folder is gone is dropped.
      if (has_folder(show.id) && index.shows.size() < kMaxShows) index.shows.push_back(show);
    }
    for (const std::string& name : names) {
      // Recovered shows were added first, so when the limit is reached it is the unnamed folders
      // that stay unlisted.
      if (index.shows.size() >= kMaxShows) break;
      if (!index.lists(name)) index.shows.push_back({name, name});
    }
    // names is not empty in this branch, so the list has a first show to fall back on.
    index.active = known.active && index.lists(*known.active) ? *known.active : index.shows.front().id;
  }
  return write_shows_index(store, index);
}

Result<ShowsStore> load_shows_store(const fs::path& shows_folder, const fs::path& recordings_root) {
  ShowsStore store;
  store.shows_folder = shows_folder;
  store.recordings_root = recordings_root;
  const fs::path path = shows_folder / kIndexFile;
  auto text = read_regular_file(path, kMaxShowsIndexBytes);
  if (!text && text.error().kind == FileReadFailure::missing) {
    LUMVIK_TRY_VOID(rebuild_shows_index(store));
    return store;
  }
  // A read error says nothing about the content, so the file is neither set aside nor replaced.
  // Other failures, such as a file over the size limit, go on to the rebuild.
  if (!text && text.error().kind == FileReadFailure::io) return fail(text.error().message);

  auto index = text ? parse_shows_index(*text) : std::nullopt;
  if (index && !index->shows.empty() && index->shows.size() <= kMaxShows) {
    store.index = std::move(*index);
    // The index can be used but its active id names no listed show: the first show becomes active
    // and the file is corrected at once.
    if (!store.index.lists(store.index.active)) {
      ShowsIndex repaired = store.index;
      repaired.active = repaired.shows.front().id;
      LUMVIK_TRY_VOID(write_shows_index(store, repaired));
    }
    return store;
  }
  // An index that lists nothing loses nothing when it is replaced; anything else that
  // cannot be used is kept aside, and what it still names keeps its name.
  RecoveredIndex known;
  const bool lists_nothing = index && index->shows.empty();
  if (!lists_nothing) {
    // There is no text when the file was refused unread; known then stays empty and the shows are
    // named after their folders.
    if (text) known = recover_shows_index(*text);
    // Must succeed before the rebuild, which writes a new index to the same path.
    if (auto aside = set_aside_damaged_file(path); !aside) return fail(path.string() + ": " + aside.error().message);
  }
  LUMVIK_TRY_VOID(rebuild_shows_index(store, known));
  return store;
}

Result<void> check_room_for_a_show(const ShowsStore& store) {
  if (store.index.shows.size() < kMaxShows) return {};
  return fail("lumvik keeps at most " + std::to_string(kMaxShows) + " shows; delete one before making another.");
}

// Tries the base, then base-2, base-3 and so on: with "tour" and "tour-2" taken it gives "tour-3".
// It creates nothing, so the id is not reserved until the caller makes the folder or lists the
// show.
std::string new_show_id(const ShowsStore& store, std::string_view name) {
  const std::string base = show_id_base(name);
  auto is_free = [&](const std::string& id) {
    // Folders count as well as listed ids; otherwise a new show could take over the files or
    // recordings left under that name.
    return !store.index.lists(id) && !entry_exists(store.shows_folder / id) &&
           !entry_exists(store.recordings_root / id);
  };
  if (is_free(base)) return base;
  for (std::uint64_t n = 2;; ++n) {
    std::string candidate = base + "-" + std::to_string(n);
    if (is_free(candidate)) return candidate;
  }
}

Result<fs::path> listed_show_folder(const ShowsStore& store, std::string_view id) {
  // Only a listed id becomes a path, and a listed id is always one safe folder name.
  if (!store.index.lists(id) || !is_safe_path_name(id)) return fail(no_show_text(id));
  return store.shows_folder / std::string(id);
}

Result<fs::path> show_recordings_folder(const ShowsStore& store, std::string_view id) {
  // The same two checks as for the show's own folder, since the id becomes a path here too.
  if (!store.index.lists(id) || !is_safe_path_name(id)) return fail(no_show_text(id));
  return store.recordings_root / std::string(id);
}

fs::path active_recordings_folder(const ShowsStore& store) {
  // Does no check of its own: it relies on active naming a listed show, which load_shows_store
  // sees to.
  return store.recordings_root / store.index.active;
}

}  // namespace lumvik
