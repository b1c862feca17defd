#pragma once
// Putting a multi-file send back from its backups (the undo of a send that lists its files):
// each file checked against the hash the send left, each backup against the hash it had,
// the current files saved as `undone` copies, then everything written in reverse order.
// A logged `backup` is only ever the name the send itself wrote, inside the backup folder.

#include <filesystem>
#include <vector>

#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/log/send_log.h"

namespace lumvik {

SendResult<void> restore_send_files(const std::filesystem::path& project, const std::filesystem::path& backup_folder,
                                    const StoredEntry& entry, const SendContext& context, bool force);

}  // namespace lumvik
