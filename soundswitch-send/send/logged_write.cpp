/*
 * Puts the log entry on disk ahead of the project write and settles it by the outcome.
 */
#include "soundswitch-send/send/logged_write.h"

#include "soundswitch-send/disk/orphan_backups.h"

namespace lumvik {

SendResult<void> write_logged(const std::filesystem::path& folder, SendLog& log, StoredEntry entry,
                              const SendContext& context, const std::function<SendResult<void>()>& write_project) {
  log.push_back(std::move(entry));
  // A failure here returns before the project is touched, with the entry still in the caller's
  // `log`.
  LUMVIK_TRY_VOID(write_send_log(folder, log));
  if (context.after_log_write) context.after_log_write();
  if (auto written = write_project(); !written) {
    if (written.error().kind != SendError::Kind::write_failed_not_restored) {
      log.pop_back();
      (void)write_send_log(folder, log);  // the send's error is what counts
    }
    return written;
  }
  remove_orphan_backups(folder, log);
  return {};
}

}  // namespace lumvik
