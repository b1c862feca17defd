#pragma once
// What can still be read of a damaged shows index: the shows whose entries came whole
// before the damage (a cut file, one bad entry, a repeated key), in list order, and the
// active id when it was readable. A rebuilt index keeps their names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shows/shows_index.h"

namespace lumvik {

struct RecoveredIndex {
  std::optional<std::string> active;
  std::vector<ShowInfo> shows;  // ids safe as folder names, names valid and trimmed, each id once
};

// Reads as far as the text allows; never fails.
RecoveredIndex recover_shows_index(std::string_view text);

}  // namespace lumvik
