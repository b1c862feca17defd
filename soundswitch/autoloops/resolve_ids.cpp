/*
 * Scans the pairs from the front for each cue's number, ignoring the cue's time; an unmatched
 * number leaves an empty slot, so results stay aligned with cues.
 */
#include "soundswitch/autoloops/resolve_ids.h"

#include <algorithm>

namespace lumvik {

std::vector<std::optional<Guid>> resolve_ids_by_number(std::span<const NumberedId> pairs, std::span<const NumberCue> cues) {
  std::vector<std::optional<Guid>> ids;
  ids.reserve(cues.size());
  for (const NumberCue& cue : cues) {
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const NumberedId& p) { return p.number == cue.number; });
    ids.push_back(found == pairs.end() ? std::nullopt : std::optional(found->id));
  }
  return ids;
}

}  // namespace lumvik
