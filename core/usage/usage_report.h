#pragma once
// Cleaning the page's usage figures before they are kept: only library profile names of a
// known form, short texts without control characters, and numbers within reason.

#include "core/usage/analytics_state.h"
#include "core/usage/usage_input.h"

namespace lumvik {

inline constexpr std::size_t kMaxReportedProfiles = 200;
inline constexpr std::size_t kMaxProfileNameBytes = 80;
inline constexpr std::size_t kMaxGpuCharacters = 120;
inline constexpr std::size_t kMaxLanguageCharacters = 16;
inline constexpr std::uint32_t kMaxScreenSide = 20000;

// "maker/model" of library fixtures only: the user's own ("user/...") and anything else
// are left out; sorted in byte order, each once, at most 200.
std::vector<std::string> clean_fixture_profiles(const std::vector<std::string>& profiles);

UsageReport clean_usage(const Usage& usage);

}  // namespace lumvik
