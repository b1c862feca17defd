/*
 * Each answer is put into a copy of the stats, the copy is saved, and only then does it replace
 * the one in the state. An early return on a failed step therefore leaves the state as it was.
 */
#include "core/usage/usage_consent.h"

#include <array>

#include "core/base/hex_text.h"

namespace lumvik {

Result<std::string> new_install_id(const RandomSource& random) {
  std::array<std::uint8_t, 16> bytes{};
  LUMVIK_TRY_VOID(random(bytes));
  return hex_text(bytes);
}

Result<void> apply_analytics_consent(AnalyticsState& state, bool consent, const std::filesystem::path& stats_path) {
  UsageStats next = state.stats;
  next.revision = kConsentRevision;
  next.consent = consent;
  if (!consent) next.install_id.reset();
  if (consent && !next.install_id) {
    LUMVIK_TRY(id, new_install_id(state.random));
    next.install_id = std::move(id);
  }
  LUMVIK_TRY_VOID(save_usage_stats(next, stats_path));

  const bool was_enabled = consent_with_install_id(state.stats);
  const bool is_enabled = consent_with_install_id(next);
  // Compares old with new, so it must run before state.stats is overwritten. A second yes with the
  // same id changes nothing and the session goes on.
  if (was_enabled != is_enabled || (is_enabled && state.stats.install_id != next.install_id)) {
    state.session.reset();
    state.report.reset();
  }
  state.stats = std::move(next);
  return {};
}

Result<void> apply_crash_reports_consent(AnalyticsState& state, bool consent, const std::filesystem::path& stats_path) {
  UsageStats next = state.stats;
  next.crash_reports = consent;
  LUMVIK_TRY_VOID(save_usage_stats(next, stats_path));
  state.stats = std::move(next);
  return {};
}

}  // namespace lumvik
