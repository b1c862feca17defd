/*
 * Undoes a logged send in stages, so that a refusal before the final write leaves the project
 * files as they were. The first loop gathers each current file and its backup into a FileChange,
 * in the reverse of the logged order, and stops at the first mismatch. Then the current files are
 * copied aside, SoundSwitch is checked for, the files are read again, and write_send_files does
 * the writing.
 */
#include "soundswitch-send/disk/restore_send_files.h"

#include <sys/stat.h>

#include "core/base/sha256.h"
#include "core/files/bounded_read.h"
#include "core/files/write_guard.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/project/project_files.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

SendError backup_missing() { return SendError::of(SendError::Kind::backup_missing); }

// The only backup texts a send writes for a file: "before-{n}.bin" for the venue file, else
// "autoloops-before-{n}/{name}", n the entry's number. Anything else names no backup of ours.
bool is_own_backup_text(const std::string& backup, const FileEntry& file, std::uint64_t at_ms) {
  // The whole text must be equal: with at_ms 1700, "SSAutoLoop5.ssfile" has to be logged as
  // "autoloops-before-1700/SSAutoLoop5.ssfile", so the log can't lead to another folder.
  if (file.name == kVenueFileName) return backup == before_backup_name(at_ms);
  return backup == "autoloops-before-" + std::to_string(at_ms) + "/" + file.name;
}

// A backup read only through real folders and a plain file: a link on the way is refused.
std::optional<FileBytes> read_backup(const fs::path& folder, const std::string& backup) {
  fs::path path = folder;
  // Each part is checked as it is added, the folder before the file; lstat looks at a link itself,
  // where stat would follow it.
  for (const auto& part : fs::path(backup)) {
    path /= part;
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return std::nullopt;
  }
  auto bytes = read_regular_file(path, kSendFileLimit, Links::refuse);
  if (!bytes) return std::nullopt;
  return FileBytes(bytes->begin(), bytes->end());
}

std::string hash_of(const FileBytes& bytes) { return sha256_hex(bytes); }

}  // namespace

SendResult<void> restore_send_files(const fs::path& project, const fs::path& backup_folder, const StoredEntry& entry,
                                    const SendContext& context, bool force) {
  std::vector<FileChange> changes;
  for (auto file = entry.files.rbegin(); file != entry.files.rend(); ++file) {
    LUMVIK_TRY_VOID(check_send_path(project, file->name));
    LUMVIK_TRY(current, read_send_file(project, file->name));
    // Without force, a file that is gone counts as changed too. Force skips only this test, not
    // the backup checks below.
    if (!force && (!current || hash_of(*current) != file->after_sha256)) {
      return send_fail(SendError::of(SendError::Kind::changed_since_send));
    }
    std::optional<FileBytes> backup;
    if (!file->backup) {
      // Neither a backup nor an earlier hash means the send created the file: `backup` stays empty
      // and the undo removes the file. One without the other is refused.
      if (file->before_sha256) return send_fail(backup_missing());
    } else {
      if (!file->before_sha256 || !is_own_backup_text(*file->backup, *file, entry.at_ms)) return send_fail(backup_missing());
      backup = read_backup(backup_folder, *file->backup);
      if (!backup || hash_of(*backup) != *file->before_sha256) return send_fail(backup_missing());
    }
    // Seen from the undo, `before` is what is there now and `after` is the old content to bring
    // back.
    changes.push_back({file->name, std::move(current), std::move(backup)});
  }
  const fs::path undone = backup_folder / ("autoloops-undone-" + std::to_string(context.time_ms));
  if (auto guarded = check_write_path(undone); !guarded) return send_fail(SendError::io(undone, guarded.error().message));
  std::error_code error;
  fs::create_directories(undone, error);
  if (error) return send_fail(SendError::io(undone, error.message()));
  for (const FileChange& change : changes) {
    if (!change.before) continue;
    const fs::path copy = change.name == kVenueFileName
                              ? backup_folder / ("undone-" + std::to_string(context.time_ms) + ".bin")
                              : undone / change.name;
    LUMVIK_TRY_VOID(write_backup_file(copy, *change.before));
  }
  LUMVIK_TRY_VOID(check_not_running(context));
  // The files may have changed while the copies were made, so they are compared with the first
  // read once more, even under force. Absent both times counts as equal.
  for (const FileChange& change : changes) {
    LUMVIK_TRY(now, read_send_file(project, change.name));
    if (now != change.before) return send_fail(SendError::of(SendError::Kind::changed_while_sending));
  }
  return write_send_files(project, changes, context.faults);
}

}  // namespace lumvik
