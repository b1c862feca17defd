#pragma once
// The temporary files of the program's own whole-file writers ("show.json.tmp",
// "log.json.1234-0.tmp") left behind when it was killed mid-write. A start removes the ones
// older than itself; a newer one belongs to a write running now and is left alone.

#include <cstddef>
#include <filesystem>

namespace lumvik {

// Removes the regular files named "*.tmp" under `folder`, down to `depth` levels of
// subfolders (0: the folder itself only), whose modification time is before `started`.
// Links are not followed; every removal passes the write guard; at most 10,000 entries are
// looked at. Returns how many were removed; an unreadable folder removes nothing.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder, int depth,
                                     std::filesystem::file_time_type started);

}  // namespace lumvik
