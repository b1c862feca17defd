#pragma once
// The shows store: the shows folder (one folder per show plus index.json), the recordings
// root, the current index and its revision. Every operation but opening runs while the
// caller holds the shows lock.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/shows/index_recovery.h"
#include "core/shows/shows_index.h"

namespace lumvik {

struct ShowsStore {
  std::filesystem::path shows_folder;
  std::filesystem::path recordings_root;  // one recordings folder per show id
  ShowsIndex index;
  std::uint64_t revision = 0;  // published as showsRev; raised by every index write
  bool first_show = false;     // no show folder existed and the default show was made
};

inline constexpr std::string_view kDefaultShowId = "my-venue";
// The most shows an index lists; a longer index file is damaged, and no show is made past it.
inline constexpr std::size_t kMaxShows = 1000;
inline constexpr std::string_view kDefaultShowName = "My venue";

// Opens the store: reads index.json, rebuilding it from the show folders when it is
// missing, damaged or empty, and repairing an active id that is not listed. A damaged
// index (not JSON, not a file, too big, more than kMaxShows shows) is first set aside as
// index.broken-{secs}.json, and the shows it still names keep their names.
Result<ShowsStore> load_shows_store(const std::filesystem::path& shows_folder,
                                    const std::filesystem::path& recordings_root);

// Rebuilds the index from the show folders (or makes the default show) and writes it:
// the shows that `known` lists and that have a folder come first, in its order and with
// its names, then the other folders, by their bytes and named like them; `known`'s active
// id stays active when it is listed. At most kMaxShows are listed.
Result<void> rebuild_shows_index(ShowsStore& store, const RecoveredIndex& known = {});

// "lumvik keeps at most 1000 shows; delete one before making another." when the index is full.
Result<void> check_room_for_a_show(const ShowsStore& store);

// Writes index.json (guard, index.json.tmp, rename); on success the store takes the index
// and its revision rises by one, on failure nothing changes.
Result<void> write_shows_index(ShowsStore& store, const ShowsIndex& index);

// A free id for a new show named `name` (trimmed): not listed, and no entry of that name
// in the shows folder or the recordings root.
std::string new_show_id(const ShowsStore& store, std::string_view name);

// The folder of a listed show, or "There is no show “{}”.".
Result<std::filesystem::path> listed_show_folder(const ShowsStore& store, std::string_view id);

// The recordings folder of a listed show (it may not exist), or "There is no show “{}”.".
Result<std::filesystem::path> show_recordings_folder(const ShowsStore& store, std::string_view id);

// The active show's recordings folder.
std::filesystem::path active_recordings_folder(const ShowsStore& store);

std::string no_show_text(std::string_view id);

}  // namespace lumvik
