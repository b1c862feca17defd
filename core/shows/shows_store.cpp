#include "core/shows/shows_store.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/base/utf8_text.h"
#include "core/files/atomic_writer.h"
#include "core/files/durable_file.h"
#include "core/files/path_name.h"
#include "core/files/write_guard.h"
#include "core/shows/show_names.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIndexFile = "index.json";

// Folder names of the shows folder that can be show ids, sorted by their bytes.
std::vector<std::string> show_folder_names(const fs::path& shows_folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(shows_folder, error);
  if (error) return names;
  for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code type_error;
    if (!it->is_directory(type_error)) continue;  // follows symbolic links
    std::string name = it->path().filename().string();
    if (!is_utf8(name) || !is_safe_path_name(name)) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool is_empty_folder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  return !error && entries == fs::directory_iterator();
}

// Whether anything is known to exist at the path; an unanswerable question counts as no.
bool entry_exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

std::string no_show_text(std::string_view id) {
  return "There is no show \u201C" + std::string(id) + "\u201D.";
}

Result<void> write_shows_index(ShowsStore& store, const ShowsIndex& index) {
  const std::string text = serialize_shows_index(index);
  const fs::path path = store.shows_folder / kIndexFile;
  LUMVIK_TRY_VOID(check_write_path(path));
  std::error_code error;
  fs::create_directories(store.shows_folder, error);
  if (error) return fail(error.message());
  LUMVIK_TRY_VOID(write_via_json_tmp(path, text));
  store.index = index;
  ++store.revision;
  return {};
}

Result<void> rebuild_shows_index(ShowsStore& store) {
  const std::vector<std::string> names = show_folder_names(store.shows_folder);
  const bool only_empty_default =
      names.size() == 1 && names[0] == kDefaultShowId && is_empty_folder(store.shows_folder / names[0]);
  ShowsIndex index;
  if (names.empty() || only_empty_default) {
    LUMVIK_TRY_VOID(check_write_path(store.shows_folder / kDefaultShowId));
    std::error_code error;
    fs::create_directories(store.shows_folder / kDefaultShowId, error);
    if (error) return fail(error.message());
    index.active = kDefaultShowId;
    index.shows.push_back({std::string(kDefaultShowId), std::string(kDefaultShowName)});
    store.first_show = names.empty();
  } else {
    for (const std::string& name : names) index.shows.push_back({name, name});
    index.active = index.shows.front().id;
  }
  return write_shows_index(store, index);
}

Result<ShowsStore> load_shows_store(const fs::path& shows_folder, const fs::path& recordings_root) {
  ShowsStore store;
  store.shows_folder = shows_folder;
  store.recordings_root = recordings_root;
  const fs::path path = shows_folder / kIndexFile;
  bool missing = false;
  auto text = read_whole_file(path, &missing);
  if (!text) return fail(path.string() + ": " + text.error().message);
  auto index = missing ? std::nullopt : parse_shows_index(*text);
  if (!index || index->shows.empty()) {
    LUMVIK_TRY_VOID(rebuild_shows_index(store));
    return store;
  }
  store.index = std::move(*index);
  if (!store.index.lists(store.index.active)) {
    ShowsIndex repaired = store.index;
    repaired.active = repaired.shows.front().id;
    LUMVIK_TRY_VOID(write_shows_index(store, repaired));
  }
  return store;
}

std::string new_show_id(const ShowsStore& store, std::string_view name) {
  const std::string base = show_id_base(name);
  auto is_free = [&](const std::string& id) {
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
  if (!store.index.lists(id) || !is_safe_path_name(id)) return fail(no_show_text(id));
  return store.recordings_root / std::string(id);
}

fs::path active_recordings_folder(const ShowsStore& store) {
  return store.recordings_root / store.index.active;
}

}  // namespace lumvik
