#pragma once
// The end every send shares: its entry appended to the log and the log written before any
// project file, then the project written; when that fails the entry is taken out again,
// unless a file could not be put back (undo then needs the entry's backups). After a
// success, backups no entry keeps are removed.

#include <filesystem>
#include <functional>

#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/log/send_log.h"

namespace lumvik {

SendResult<void> write_logged(const std::filesystem::path& folder, SendLog& log, StoredEntry entry,
                              const SendContext& context, const std::function<SendResult<void>()>& write_project);

}  // namespace lumvik
