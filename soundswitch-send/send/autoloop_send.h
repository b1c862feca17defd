#pragma once
// Sending autoloops into autoloop slots: the requests checked, SoundSwitch closed, each
// slot empty and fillable, a factory autoloop or this system's own; Positions made or
// reused for the aims and added to the venue file; each new autoloop file built and read
// back and its index record written, all in memory; then every file backed up, the send
// logged, and the venue file, autoloop files and index files written in that order with
// read-back and restore. The caller holds the send lock.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch/autoloops/factory_table.h"

namespace lumvik {

struct AutoloopSendAnswer {
  std::uint32_t slot = 0;
  Replaced replaced;
  std::vector<std::string> positions;  // GUID text, one per aim
};

SendResult<std::vector<AutoloopSendAnswer>> send_autoloops(const std::filesystem::path& backups_root,
                                                           std::string_view path,
                                                           const std::vector<AutoloopToSend>& autoloops,
                                                           const SendContext& context,
                                                           const FactoryTable& shipped = shipped_factory_table());

}  // namespace lumvik
