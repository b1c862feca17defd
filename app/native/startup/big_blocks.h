#pragma once

namespace lumvik {

// Serves every block of a mebibyte or more straight from the system and gives it back when
// freed. Call once at the very start, before any thread runs.
void return_big_blocks_when_freed();

}  // namespace lumvik
