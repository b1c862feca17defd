#pragma once
// Which of the program's folders a start sweeps for what its writers left behind when it
// was killed mid-write, and the names those writers give there.

#include <filesystem>
#include <span>

#include "core/files/stale_temporaries.h"

namespace lumvik {

// The data folder's swept folders, each with the files the program writes in it.
std::span<const SweptFolder> program_swept_folders();

// Removes the stale temporaries under the data folder older than `started`; the website
// data folder is WebKit's and is left out. Returns how many went.
std::size_t remove_program_stale_temporaries(const std::filesystem::path& data_dir,
                                             std::filesystem::file_time_type started);

}  // namespace lumvik
