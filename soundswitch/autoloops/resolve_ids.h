#pragma once
// Turning the numbers that position and attribute cues name back into ids, through a table
// of (id, number) pairs: the first pair with the number wins.

#include <optional>
#include <span>
#include <vector>

#include "soundswitch/format/autoloop_file.h"

namespace lumvik {

// Per cue, in order: the id of the first pair with the cue's number, or nothing.
std::vector<std::optional<Guid>> resolve_ids_by_number(std::span<const NumberedId> pairs, std::span<const NumberCue> cues);

}  // namespace lumvik
