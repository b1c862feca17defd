#pragma once
// The user's answers: analytics consent (with the install id it brings) and crash-report
// consent, each saved whole to stats.json before memory changes. Both run with the
// analytics lock held.

#include <filesystem>

#include "core/usage/analytics_state.h"

namespace lumvik {

// 32 lower-case hexadecimal digits from 16 random bytes.
Result<std::string> new_install_id(const RandomSource& random);

// Revision 1 and the answer; "no" drops the install id, "yes" makes one when there is
// none. When analytics turns on or off or its id changes, the session and the report are
// dropped (without a session_end). Fails with the random source's or the save's text,
// changing nothing.
Result<void> apply_analytics_consent(AnalyticsState& state, bool consent, const std::filesystem::path& stats_path);

// Saves crashReports and, once saved, keeps it in memory.
Result<void> apply_crash_reports_consent(AnalyticsState& state, bool consent, const std::filesystem::path& stats_path);

}  // namespace lumvik
