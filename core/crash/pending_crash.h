#pragma once
// The pending crash report: crash-report.json in the application data folder, one scrubbed
// Sentry event that a crash without consent left for the user to send or throw away.

#include <filesystem>
#include <optional>

#include "core/crash/report_event.h"

namespace lumvik {

// The event, or nothing for a missing, unreadable, oversized or damaged file, or one that
// holds no event (an object with a text event_id of 32 hexadecimal digits).
std::optional<ReportEvent> read_pending_crash(const std::filesystem::path& path);

}  // namespace lumvik
