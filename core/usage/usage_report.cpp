/*
 * Copies the page's figures into a UsageReport, filtering the texts and capping numbers on the
 * way. Bad input is never an error: an unfit profile name or character is left out, and a value
 * that is too large is cut to its limit.
 */
#include "core/usage/usage_report.h"

#include <algorithm>

#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// Not empty, no "..", only 0-9, a-z, ".", "_" and "-".
bool is_profile_part(std::string_view part) {
  if (part.empty() || part.find("..") != std::string_view::npos) return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
  });
}

bool is_library_profile(std::string_view entry) {
  if (entry.size() > kMaxProfileNameBytes) return false;
  const std::size_t slash = entry.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view maker = entry.substr(0, slash);
  // Only the first slash splits the entry. A second one stays in the model part, where it is not
  // an allowed character, so "maker/par-64.v2" passes and "maker/par/64" does not.
  return maker != "user" && is_profile_part(maker) && is_profile_part(entry.substr(slash + 1));
}

bool is_control(char32_t c) { return c <= 31 || (c >= 127 && c <= 159); }

std::string clean_gpu(std::string_view gpu) {
  std::string out;
  std::size_t kept = 0;
  for (char32_t c : decode_utf8_lossy(gpu)) {
    if (is_control(c)) continue;
    // Counts decoded characters, not bytes, and only those kept, so control characters use up none
    // of the 120.
    if (kept++ == kMaxGpuCharacters) break;
    append_utf8(out, c);
  }
  return out;
}

std::string clean_language(std::string_view language) {
  std::string out;
  for (char c : language) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Other characters are skipped without ending the text: "en_US.UTF-8" becomes "en_USUTF-".
    if (!letter && c != '-' && c != '_') continue;
    if (out.size() == kMaxLanguageCharacters) break;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<std::string> clean_fixture_profiles(const std::vector<std::string>& profiles) {
  std::vector<std::string> kept;
  for (const auto& entry : profiles) {
    if (is_library_profile(entry)) kept.push_back(entry);
  }
  // std::unique only removes equal neighbours, so the sort must come first. The cut comes last and
  // keeps the first 200 distinct names.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  if (kept.size() > kMaxReportedProfiles) kept.resize(kMaxReportedProfiles);
  return kept;
}

UsageReport clean_usage(const Usage& usage) {
  UsageReport report;
  report.fixture_profiles = clean_fixture_profiles(usage.fixture_profiles);
  report.gpu = clean_gpu(usage.gpu);
  report.language = clean_language(usage.language);
  report.lights = usage.lights;
  // Custom lights are held to the total: 12 custom of 10 lights is kept as 10.
  report.custom_lights = std::min(usage.custom_lights, usage.lights);
  report.screen_width = std::min(usage.screen_width, kMaxScreenSide);
  report.screen_height = std::min(usage.screen_height, kMaxScreenSide);
  report.moving_heads = usage.moving_heads;
  return report;
}

}  // namespace lumvik
