#pragma once
// Sending looks into Static Look slots: the requests checked, SoundSwitch closed, the slots
// free or this system's own, the new venue file built and read back in memory, the old one
// backed up, the send logged, then written atomically and read back. And the listing of a
// venue's slots that the send panel picks from. The caller holds the send lock for a send.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundswitch-send/disk/send_context.h"
#include "soundswitch-send/requests/send_requests.h"

namespace lumvik {

struct LookSendAnswer {
  std::uint32_t slot = 0;
  bool replaced = false;
  std::optional<Guid> position;
};

SendResult<std::vector<LookSendAnswer>> send_looks(const std::filesystem::path& backups_root, std::string_view path,
                                                   const std::vector<LookToSend>& looks, const SendContext& context);

struct LookSlotAnswer {
  std::uint32_t number = 0;
  std::string name;
  bool empty = false;
  bool own = false;
  std::optional<std::string> fingerprint;
  std::optional<std::string> bank;
};

SendResult<std::vector<LookSlotAnswer>> list_look_slots(const std::filesystem::path& backups_root,
                                                        std::string_view path, const Guid& venue);

// SoundSwitch 2.11, any hotfix and build.
SendResult<void> check_project_version(const ProjectRead& project);

}  // namespace lumvik
