#pragma once
// A file we could not use is set aside, never overwritten: "<stem>.json" is renamed in its
// folder to "<stem>.broken-{secs}.json" with the Unix time in whole seconds, so the user
// can still look at it while the program starts over without it.

#include <filesystem>

#include "core/base/error.h"

namespace lumvik {

// Passes the write guard, then renames; a folder, a pipe or a link there is moved the
// same way. When that name is taken (two in one second), "-2", "-3"... follow the seconds.
// Gives the new path, or the guard's refusal or the system's error text.
Result<std::filesystem::path> set_aside_damaged_file(const std::filesystem::path& path);

}  // namespace lumvik
