#pragma once
// The named argument structures of the shell's own commands: the menu state of
// set_menu_state; the readers of the usage figures and usage event (core/usage) too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"
#include "core/usage/usage_input.h"

namespace lumvik {

struct MenuState {
  std::map<std::string, std::string> labels;
  std::map<std::string, bool> enabled;
};

Result<MenuState> read_menu_state(const nlohmann::json& value);
Result<Usage> read_usage(const nlohmann::json& value);
Result<UsageEvent> read_usage_event(const nlohmann::json& value);

}  // namespace lumvik
