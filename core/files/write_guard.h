#pragma once
// The write guard: every file the native side writes, renames or removes outside a
// SoundSwitch send passes check_write_path first, so nothing lands in a SoundSwitch project.

#include <filesystem>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// Refuses a path inside a SoundSwitch project ("lumvik never writes in a SoundSwitch
// project ({})" naming the project folder) and a path holding a NUL character. Judged on
// the path as given (".." not resolved) and on its resolved form (symbolic links followed
// through the longest existing leading part). Reads metadata only.
Result<void> check_write_path(const std::filesystem::path& path);

// A path-like argument from outside as a path; refuses a NUL character, which the
// system calls would otherwise silently cut the path at.
Result<std::filesystem::path> path_from_text(std::string_view text);

}  // namespace lumvik
