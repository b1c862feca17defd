#include "core/files/stale_temporaries.h"

#include "core/files/write_guard.h"

namespace lumvik {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxEntriesLookedAt = 10'000;

}  // namespace

std::size_t remove_stale_temporaries(const fs::path& folder, int depth, fs::file_time_type started) {
  std::size_t removed = 0;
  std::size_t looked_at = 0;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (++looked_at > kMaxEntriesLookedAt) break;
    const fs::directory_entry& entry = *it;
    std::error_code status_error;
    const fs::file_status status = entry.symlink_status(status_error);
    if (status_error) continue;
    if (fs::is_directory(status)) {
      if (it.depth() >= depth) it.disable_recursion_pending();
      continue;
    }
    if (!fs::is_regular_file(status) || entry.path().extension() != ".tmp") continue;
    const auto modified = fs::last_write_time(entry.path(), status_error);
    if (status_error || modified >= started) continue;
    if (!check_write_path(entry.path())) continue;
    if (fs::remove(entry.path(), status_error)) ++removed;
  }
  return removed;
}

}  // namespace lumvik
