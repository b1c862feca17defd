#pragma once
// Whether SoundSwitch runs on this computer: a scan of the process table's names, bounded in
// time, never a child process that could hang the caller.

#include <chrono>
#include <filesystem>

namespace lumvik {

enum class Running { yes, no, cannot_tell };

// "SoundSwitch", or "SoundSwitch.exe" (its name under Wine), answers yes; an unreadable
// process table, or a scan still going after `limit`, answers cannot_tell.
Running soundswitch_is_running(const std::filesystem::path& process_table = "/proc",
                               std::chrono::milliseconds limit = std::chrono::seconds(1));

const char* running_text(Running running);  // "yes", "no", "unknown"

}  // namespace lumvik
