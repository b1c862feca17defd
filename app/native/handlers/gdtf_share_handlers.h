#pragma once
// What the GDTF Share commands share with start-up (their bodies register through
// register_commands.h): the service of the managed config, and the start-up clean-up of
// what older versions left in the GDTF Share folder.

#include "app/native/state/gdtf_share_config.h"
#include "core/gdtf_share/share_service.h"
#include "core/keychain/keychain.h"
#include "core/tasks/task_pool.h"

namespace lumvik {

ShareService share_service_of(const GdtfShareConfig& config);

// Queues the clean-up on the pool without waiting for it; its outcome is nobody's concern.
void start_gdtf_share_startup(TaskPool& pool, const GdtfShareConfig& config);

// The public GDTF Share site that "open the site" shows in the browser.
inline constexpr const char* kGdtfShareSite = "https://gdtf-share.com/";

}  // namespace lumvik
