#pragma once
// RelayError: how a request relayed to the assistant service fails toward the page. `resets`
// (YYYY-MM-DD) comes only with a used-up quota.

#include <optional>
#include <string>

namespace lumvik {

struct RelayError {
  std::string code;
  std::string message;
  std::optional<std::string> resets;

  bool operator==(const RelayError&) const = default;
};

}  // namespace lumvik
