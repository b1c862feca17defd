#pragma once
// The diagnostics text of a problem report: the program's version, the system, how the
// Art-Net node listens, whether it runs and what it receives, and its errors (scrubbed).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/system_info.h"

namespace lumvik {

struct DiagnosticsUniverse {
  std::uint64_t port_address = 0;
  std::uint64_t fps = 0;
};

struct DiagnosticsNode {
  bool running = false;
  std::uint64_t polls = 0;
  std::vector<DiagnosticsUniverse> universes;
  std::vector<std::string> errors;
};

// What the text is made of, taken from a status snapshot.
struct DiagnosticsInput {
  std::string version;
  bool shared_port = true;
  std::optional<DiagnosticsNode> node;
  std::optional<std::string> node_error;  // the message of nodeError
};

// Lines joined by a line feed, no final one.
std::string diagnostics_text(const DiagnosticsInput& input, const SystemInfo& system);

}  // namespace lumvik
