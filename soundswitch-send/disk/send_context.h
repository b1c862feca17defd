#pragma once
// What a send or undo carries from the moment it was asked for: how to ask whether
// SoundSwitch runs, the time (its number starts there), and the fault points tests use.

#include <cstdint>
#include <functional>

#include "soundswitch-send/disk/send_files.h"
#include "soundswitch/project/project_read.h"
#include "soundswitch/running/soundswitch_running.h"

namespace lumvik {

struct SendContext {
  std::function<Running()> running;
  std::uint64_t time_ms = 0;
  const WriteFaults* faults = nullptr;
  // Runs between the log write and the re-check (tests: SoundSwitch starting, a file changing).
  std::function<void()> after_log_write;
};

// Milliseconds since 1970 now, 0 before it.
std::uint64_t now_ms();

SendResult<void> check_not_running(const SendContext& context);

// Just before a look send writes: SoundSwitch still closed, the venue file still the bytes
// the send read, then the new file written and read back.
SendResult<void> recheck_before_write(const ProjectRead& read, FileBytes new_venue_file, const SendContext& context);

}  // namespace lumvik
