/*
 * Takes back one send, by writing the files it replaced over what stands now. The project and its
 * log are read first, the entry to undo is picked from the log, and whether that entry lists
 * autoloops decides which restore runs. A failed check or restore returns before the log is
 * written, so the entry stays open to another undo. The entry is an iterator into the loaded log,
 * so stamping it changes the very log that is then saved.
 */
#include "soundswitch-send/send/undo_send.h"

#include <algorithm>

#include "core/base/sha256.h"
#include "core/files/bounded_read.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/disk/orphan_backups.h"
#include "soundswitch-send/disk/restore_send_files.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Kind = SendError::Kind;

// Looks at the name itself without following a link, so a link whose target is gone still counts
// as taken.
bool exists_here(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// A look send's one file, the venue file, put back from its logged backup. The backup is
// read only under the name the send gave it, "before-{atMs}.bin" in the backup folder.
SendResult<void> undo_look_send(const ProjectRead& read, const fs::path& folder, const StoredEntry& entry,
                                const SendContext& context, bool force) {
  const auto venue = read.venue_file.view();
  // Force skips this comparison alone; the backup's name and hash are still checked below.
  if (!force && sha256_hex(venue) != entry.after_sha256) return send_fail(SendError::of(Kind::changed_since_send));
  // The logged name must equal the one derived from the send's time, so no other path in the log
  // is ever opened.
  if (entry.backup != before_backup_name(entry.at_ms)) return send_fail(SendError::of(Kind::backup_missing));
  auto backup = read_regular_file(folder / entry.backup, kSendFileLimit, Links::refuse);
  if (!backup) return send_fail(SendError::of(Kind::backup_missing));
  FileBytes bytes(backup->begin(), backup->end());
  // A backup with other bytes than the send logged counts as missing, even when forced.
  if (sha256_hex(bytes) != entry.before_sha256) return send_fail(SendError::of(Kind::backup_missing));
  LUMVIK_TRY_VOID(write_backup_file(folder / ("undone-" + std::to_string(context.time_ms) + ".bin"), venue));
  return recheck_before_write(read, std::move(bytes), context);
}

}  // namespace

std::uint64_t next_undo_number(const fs::path& folder, std::uint64_t start) {
  for (std::uint64_t n = start;; ++n) {
    if (!exists_here(folder / ("undone-" + std::to_string(n) + ".bin")) &&
        !exists_here(folder / ("autoloops-undone-" + std::to_string(n)))) {
      return n;
    }
  }
}

std::vector<SentSlot> sent_slots(const std::vector<LookEntry>& looks) {
  std::vector<SentSlot> out;
  for (const LookEntry& l : looks) out.push_back({l.venue, l.slot, l.name});
  return out;
}

std::vector<SentSlot> sent_slots(const std::vector<AutoloopEntry>& autoloops) {
  std::vector<SentSlot> out;
  for (const AutoloopEntry& a : autoloops) out.push_back({a.venue, a.slot, a.name});
  return out;
}

SendResult<UndoAnswer> undo_send(const fs::path& backups_root, std::string_view path, std::uint64_t at_ms, bool force,
                                 const SendContext& asked) {
  LUMVIK_TRY_VOID(check_not_running(asked));
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  LUMVIK_TRY_VOID(check_project_version(*project));
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  LUMVIK_TRY(log, read_send_log(folder));
  // The log runs oldest first, so searching from its end finds the newest open send. With sends
  // 1000 and 2000, and 2000 already undone, this finds 1000, and asking for 2000 again is refused
  // below.
  const auto last = std::find_if(log.rbegin(), log.rend(), [](const StoredEntry& e) { return !e.undone_at_ms; });
  if (last == log.rend()) return send_fail(SendError::of(Kind::nothing_to_undo));
  if (last->at_ms != at_ms) return send_fail(SendError::of(Kind::not_last_send));

  // A clock set back must not overwrite the copies an earlier undo kept.
  SendContext context = asked;
  context.time_ms = next_undo_number(folder, asked.time_ms);
  if (!last->autoloops.empty()) {
    LUMVIK_TRY_VOID(restore_send_files(project->path, folder, *last, context, force));
  } else {
    LUMVIK_TRY_VOID(undo_look_send(*project, folder, *last, context, force));
  }
  // The stamp is the number found free above, so it can be later than the clock's time.
  last->undone_at_ms = context.time_ms;
  LUMVIK_TRY_VOID(write_send_log(folder, log));
  remove_orphan_backups(folder, log);
  return UndoAnswer{last->at_ms, sent_slots(last->looks), sent_slots(last->autoloops)};
}

// Needs neither a closed SoundSwitch nor a supported version, unlike the undo.
SendResult<SendLog> list_sends(const fs::path& backups_root, std::string_view path) {
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  return read_send_log(folder);
}

}  // namespace lumvik
