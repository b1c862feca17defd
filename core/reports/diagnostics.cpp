/*
 * Composes a short plain-text status, collecting lines first and joining them at the end. The
 * lines on version, system, listening, node and universes are present in every text; error lines
 * follow only when there are errors, each scrubbed first. Without a node the text reads "not
 * running", 0 polls and "none".
 */
#include "core/reports/diagnostics.h"

#include "core/crash/scrub.h"

namespace lumvik {

std::string diagnostics_text(const DiagnosticsInput& input, const SystemInfo& system) {
  std::vector<std::string> lines;
  lines.push_back("lumvik " + input.version);
  lines.push_back("System: linux " + system.os_version + " (" + system.arch + ")");
  lines.push_back(std::string("Listening: ") + (input.shared_port ? "shared port" : "own address"));
  const bool running = input.node && input.node->running;
  const std::uint64_t polls = input.node ? input.node->polls : 0;
  lines.push_back(std::string("Art-Net node: ") + (running ? "running" : "not running") + ", " + std::to_string(polls) +
                  " polls");
  std::string universes;
  if (input.node) {
    for (const auto& universe : input.node->universes) {
      // Separates entries only, giving for example "1 (44 fps), 2 (30 fps)".
      if (!universes.empty()) universes += ", ";
      universes += std::to_string(universe.port_address) + " (" + std::to_string(universe.fps) + " fps)";
    }
  }
  lines.push_back("Universes receiving DMX: " + (universes.empty() ? std::string("none") : universes));
  if (input.node) {
    for (const auto& error : input.node->errors) lines.push_back("Error: " + scrub_report_text(error));
  }
  // Stands outside the node branch, so this error is reported even when there is no node.
  if (input.node_error) lines.push_back("Error: " + scrub_report_text(*input.node_error));

  std::string text;
  for (const auto& line : lines) {
    // Works as a first-line test because the first line is never empty: it starts with "lumvik ".
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace lumvik
