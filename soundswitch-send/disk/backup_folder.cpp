/*
 * Names a project's backup folder, finds unused numbers for the files in it and writes those
 * files. The name comes only from the project's path and id, so the same project gives the same
 * folder each time. The folder goes through check_write_path before it is handed on or created,
 * and a refusal comes back as an io error that names it.
 */
#include "soundswitch-send/disk/backup_folder.h"

#include <algorithm>

#include "core/base/sha256.h"
#include "core/base/utf8_text.h"
#include "core/files/atomic_writer.h"
#include "core/files/write_guard.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/format/guid.h"

namespace lumvik {

namespace fs = std::filesystem;

std::string before_backup_name(std::uint64_t n) { return "before-" + std::to_string(n) + ".bin"; }

std::string backup_folder_name(const ProjectRead& project) {
  const std::string path_text = utf8_or_replacement(project.path.native());
  const std::string k = sha256_hex({reinterpret_cast<const std::uint8_t*>(path_text.data()), path_text.size()}).substr(0, 12);
  if (project.id) {
    // An id that doesn't parse is treated like a missing one and falls through to the path form.
    if (const auto id = parse_guid_text(*project.id)) return fmt_guid(*id) + "-" + k;
  }
  return "path-" + k;
}

SendResult<fs::path> project_backup_dir(const fs::path& backups_root, const ProjectRead& project) {
  const fs::path folder = backups_root / backup_folder_name(project);
  if (auto guarded = check_write_path(folder); !guarded) return send_fail(SendError::io(folder, guarded.error().message));
  return folder;
}

std::uint64_t next_backup_number(const fs::path& folder, const std::vector<StoredEntry>& entries, std::uint64_t start) {
  const auto found = [&](const std::string& name) {
    std::error_code error;
    // symlink_status doesn't follow links, so a link whose target is gone still counts as a used
    // name.
    return fs::exists(fs::symlink_status(folder / name, error));
  };
  // With start 1000 already in the log and before-1001.bin on disk, the answer is 1002.
  for (std::uint64_t n = start;; ++n) {
    const bool logged = std::any_of(entries.begin(), entries.end(), [&](const StoredEntry& e) { return e.at_ms == n; });
    if (!logged && !found(before_backup_name(n)) && !found("autoloops-before-" + std::to_string(n))) return n;
  }
}

SendResult<void> write_backup_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // The folder comes with the first file written into it: a read leaves nothing behind.
  const fs::path folder = path.parent_path();
  // The guard runs before create_directories, so a refused folder is never made.
  if (auto guarded = check_write_path(folder); !guarded) return send_fail(SendError::io(folder, guarded.error().message));
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return send_fail(SendError::io(folder, error.message()));
  auto written = write_atomic(path, bytes);
  if (!written) return send_fail(SendError::io(path, written.error().message));
  return {};
}

}  // namespace lumvik
