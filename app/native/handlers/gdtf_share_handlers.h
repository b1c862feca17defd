#pragma once
// The GDTF Share commands (status, list, download, opening the site) and the start-up
// clean-up of what older versions left in the GDTF Share folder.

#include "app/native/commands/command_registry.h"
#include "app/native/state/gdtf_share_config.h"
#include "core/gdtf_share/share_service.h"
#include "core/keychain/keychain.h"
#include "core/tasks/task_pool.h"

namespace lumvik {

void register_gdtf_share_commands(CommandRegistry& registry);

ShareService share_service_of(const GdtfShareConfig& config);

// Queues the clean-up on the pool without waiting for it; its outcome is nobody's concern.
void start_gdtf_share_startup(TaskPool& pool, const GdtfShareConfig& config);

// The public GDTF Share site that "open the site" shows in the browser.
inline constexpr const char* kGdtfShareSite = "https://gdtf-share.com/";

}  // namespace lumvik
