#pragma once
// Pruning a backup folder after a send or undo: the `before` copies of sends that are no
// longer among the 20 newest not undone, and all but the 20 newest `undone` copies. Only
// names of our own making inside the folder are removed, a link as a link; never fails.

#include <filesystem>

#include "soundswitch-send/log/send_log.h"

namespace lumvik {

void remove_orphan_backups(const std::filesystem::path& folder, const SendLog& entries);

}  // namespace lumvik
