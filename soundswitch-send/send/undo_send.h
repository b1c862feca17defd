#pragma once
// The undo of a project's newest send that is not undone yet, and the project's list of
// sends. The undo checks the project is as the send left it (unless forced), checks the
// backups against their logged hashes, keeps a copy of what it replaces, writes the backups
// back with the send's own disk safety and marks the send undone. The caller holds the
// send lock for an undo; the list takes none.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/log/send_log.h"

namespace lumvik {

struct SentSlot {
  std::string venue;
  std::uint32_t slot = 0;
  std::string name;
};

struct UndoAnswer {
  std::uint64_t at_ms = 0;
  std::vector<SentSlot> looks;
  std::vector<SentSlot> autoloops;
};

SendResult<UndoAnswer> undo_send(const std::filesystem::path& backups_root, std::string_view path, std::uint64_t at_ms,
                                 bool force, const SendContext& context);

// Every entry of the project's log, oldest first, undone ones too.
SendResult<SendLog> list_sends(const std::filesystem::path& backups_root, std::string_view path);

// The first number from `start` that names no `undone-{n}.bin` and no `autoloops-undone-{n}`.
std::uint64_t next_undo_number(const std::filesystem::path& folder, std::uint64_t start);

std::vector<SentSlot> sent_slots(const std::vector<LookEntry>& looks);
std::vector<SentSlot> sent_slots(const std::vector<AutoloopEntry>& autoloops);

}  // namespace lumvik
