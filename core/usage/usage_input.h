#pragma once
// What the page tells the usage analytics: the figures of report_usage (`Usage`) and the
// user actions of track_usage (`UsageEvent`). Read from the commands' arguments.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lumvik {

struct Usage {
  std::uint32_t lights = 0;
  std::uint32_t custom_lights = 0;
  std::vector<std::string> fixture_profiles;
  bool moving_heads = false;
  std::uint32_t screen_width = 0;
  std::uint32_t screen_height = 0;
  std::string gpu;
  std::string language;
};

struct FixtureAdded {
  std::uint32_t quantity = 0;
};
struct RendererStartFailed {};
struct DescribePlanUsage {
  std::string outcome;  // "applied", "discarded", "asked", "no_plan" or "failed"
  std::uint32_t steps = 0;
};
struct RenderPerformance {
  std::uint32_t frames = 0;
  double frame_ms_p50 = 0;
  double frame_ms_p95 = 0;
};
using UsageEvent = std::variant<FixtureAdded, RendererStartFailed, DescribePlanUsage, RenderPerformance>;

}  // namespace lumvik
