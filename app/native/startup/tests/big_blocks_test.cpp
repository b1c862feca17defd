#include "app/native/startup/big_blocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

// Bytes of blocks the allocator holds mapped apart from its heaps.
std::size_t mapped_bytes() { return mallinfo2().hblkhd; }

TEST(BigBlocks, AMebibyteBlockIsMappedEvenAfterABiggerOneWasFreed) {
  return_big_blocks_when_freed();
  // Freeing a 10 MB block is what would raise a moving threshold past the next 2 MB block.
  for (std::size_t size : {std::size_t{10'000'000}, std::size_t{2'000'000}, std::size_t{1'100'000}}) {
    const std::size_t before = mapped_bytes();
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    EXPECT_GE(mapped_bytes() - before, size) << size << " bytes came from a heap, where freeing keeps them";
    std::free(block);
    EXPECT_EQ(mapped_bytes(), before) << size << " bytes stayed after being freed";
  }
}

}  // namespace
}  // namespace lumvik
