#include "app/native/startup/big_blocks.h"

#include <malloc.h>

namespace lumvik {

namespace {
constexpr int kBigBlockBytes = 1024 * 1024;
}  // namespace

// glibc raises its map-or-heap threshold after each mapped block freed (up to 32 MiB), so
// the next big request texts and lists land in the threads' heaps, which keep them resident
// after they are freed. A fixed threshold stops that: after a table of 10 MB texts and
// million-entry lists sent to every command, resident memory grew 106 MB without it, 31 MB with it.
void return_big_blocks_when_freed() { mallopt(M_MMAP_THRESHOLD, kBigBlockBytes); }

}  // namespace lumvik
