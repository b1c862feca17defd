/*
 * Moves a file to a timestamped name in its own folder, stepping to a numbered name when that one
 * is taken.
 */
#include "core/files/damaged_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "core/files/write_guard.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

std::int64_t unix_seconds_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock set before 1970 counts as 0, which keeps a minus sign out of the name.
  return seconds < 0 ? 0 : seconds;
}

}  // namespace

Result<fs::path> set_aside_damaged_file(const fs::path& path) {
  LUMVIK_TRY_VOID(check_write_path(path));
  const std::string stem = path.stem().native();
  const std::string seconds = std::to_string(unix_seconds_now());
  for (int attempt = 1; attempt < 100; ++attempt) {
    // For show.json at second 1000, attempt 1 gives "show.broken-1000.json" and attempt 2
    // "show.broken-1000-2.json".
    const std::string suffix = attempt == 1 ? seconds : seconds + "-" + std::to_string(attempt);
    const fs::path aside = path.parent_path() / (stem + ".broken-" + suffix + ".json");
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EINVAL) {  // a file system without the no-replace rename: look first
      std::error_code error;
      // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
      if (fs::exists(fs::symlink_status(aside, error))) continue;
      if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    }
    if (errno != EEXIST) return fail_system(errno);
  }
  return fail("no free name to set " + path.string() + " aside");
}

}  // namespace lumvik
