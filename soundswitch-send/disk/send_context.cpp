/*
 * Supplies the clock and the last checks before a venue file is written. recheck_before_write
 * first asks about SoundSwitch, then reads the project again and compares, and only then hands a
 * single change to write_send_files.
 */
#include "soundswitch-send/disk/send_context.h"

#include <chrono>

#include "soundswitch/project/project_files.h"

namespace lumvik {

std::uint64_t now_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

SendResult<void> check_not_running(const SendContext& context) {
  // An empty `running` function counts as cannot_tell, so a context without one is refused rather
  // than let through.
  switch (context.running ? context.running() : Running::cannot_tell) {
    case Running::yes: return send_fail(SendError::of(SendError::Kind::soundswitch_running));
    case Running::cannot_tell: return send_fail(SendError::of(SendError::Kind::cant_tell_if_running));
    case Running::no: return {};
  }
  return {};
}

SendResult<void> recheck_before_write(const ProjectRead& read, FileBytes new_venue_file, const SendContext& context) {
  LUMVIK_TRY_VOID(check_not_running(context));
  auto again = read_project(read.path.native());
  if (!again) return send_fail(SendError::venue_read(std::move(again.error())));
  // The whole file is compared, so a single changed byte since the first read stops the write.
  if (again->venue_file.bytes != read.venue_file.bytes) {
    return send_fail(SendError::of(SendError::Kind::changed_while_sending));
  }
  // Built in place: a venue file may be 64 MiB, and each copy of it costs.
  std::vector<FileChange> changes(1);
  changes[0].name = std::string(kVenueFileName);
  const auto old_view = read.venue_file.view();
  // The old bytes go along so that write_send_files can put them back if the write fails.
  changes[0].before.emplace(old_view.begin(), old_view.end());
  changes[0].after = std::move(new_venue_file);
  return write_send_files(read.path, changes, context.faults);
}

}  // namespace lumvik
