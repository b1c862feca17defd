#pragma once
// The temporary files of the program's own whole-file writers ("show.json.tmp",
// "log.json.1234-0.tmp") left behind when it was killed mid-write. A start removes the ones
// older than itself; a newer one belongs to a write running now and is left alone.
//
// Only what a writer of the program leaves is removed: a name of exactly its pattern,
// beside the file it was writing, in a folder it writes. Nothing else is touched: no link
// is followed (not even the swept folder itself), and a file with a second name (a hard
// link) is no temporary of ours.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace lumvik {

// The temporary names the writers give: "<target>.tmp" (the JSON and durable writers) and
// "<target>.<pid>-<n>.tmp" with n from 0 to 99 (the atomic writer).
enum class TemporaryKind { suffixed, numbered };

// One folder a start sweeps: its name under the swept base (empty: the base itself, else
// one plain name), how many levels of subfolders below it are looked at (0: the folder
// only), and which target names the program writes there, for either kind of temporary.
struct SweptFolder {
  std::string_view name;
  int depth = 0;
  bool (*writes)(std::string_view target, TemporaryKind kind) = nullptr;
};

// Removes the stale temporaries of `folders` under `base`: regular files with one link,
// modified before `started`, named as `kind` names a temporary of a target that the folder
// `writes`, that target being a regular file beside it. The base, the folders and their
// subfolders are opened without following a link; every removal passes the write guard;
// at most 10,000 entries are looked at in all. Returns how many were removed; an
// unreadable folder removes nothing.
std::size_t remove_stale_temporaries(const std::filesystem::path& base, std::span<const SweptFolder> folders,
                                     std::filesystem::file_time_type started);

// The target a temporary name stands for under `kind` ("a.json.tmp" -> "a.json";
// "log.json.812-3.tmp" -> "log.json"), or an empty view when the name has no such form.
std::string_view temporary_target(std::string_view name, TemporaryKind kind);

}  // namespace lumvik
