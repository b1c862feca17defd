#pragma once
// The named argument structures of the shell's own commands: the menu state of
// set_menu_state, the usage figures of report_usage and the usage event of track_usage.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/error.h"

namespace lumvik {

struct MenuState {
  std::map<std::string, std::string> labels;
  std::map<std::string, bool> enabled;
};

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

Result<MenuState> read_menu_state(const nlohmann::json& value);
Result<Usage> read_usage(const nlohmann::json& value);
Result<UsageEvent> read_usage_event(const nlohmann::json& value);

}  // namespace lumvik
