/*
 * Blocks taken from an ObjectHeap are filled with known bytes and read back, which shows overlaps
 * and lost blocks without a look inside the heap. Free takes the size given to Allocate, so Block
 * keeps pointer and size together until the block goes back.
 */
#include "platform/core/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace mamori {
namespace {

struct Block {
  unsigned char* at;
  size_t size;
};

// Each block filled with its own byte: an overlap shows as a block that lost its fill.
void ExpectIntact(const std::vector<Block>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t b = 0; b < blocks[i].size; ++b)
      ASSERT_EQ(blocks[i].at[b], static_cast<unsigned char>(i)) << "block " << i << " byte " << b;
}

TEST(ObjectHeapTest, BlocksOfEverySizeAreAlignedToLinesAndApart) {
  ObjectHeap heap;
  std::vector<Block> blocks;
  // The sizes lie on and around multiples of 64. Fourteen sizes taken three times make 42 blocks,
  // so the index used as fill stays below 256 and no two blocks share a byte.
  for (size_t size : {1, 8, 63, 64, 65, 128, 192, 200, 256, 328, 1000, 1024, 1025, 5000}) {
    for (int copy = 0; copy < 3; ++copy) {
      auto* at = static_cast<unsigned char*>(heap.Allocate(size));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % ObjectHeap::kLine, 0u) << size;
      // Read before push_back, the count equals the index the block is about to get, which is what
      // ExpectIntact compares with.
      std::memset(at, static_cast<int>(blocks.size()), size);
      blocks.push_back({at, size});
    }
  }
  ExpectIntact(blocks);
  for (const Block& b : blocks) heap.Free(b.at, b.size);
}

TEST(ObjectHeapTest, AFreedBlockIsReusedOnlyForItsOwnSize) {
  ObjectHeap heap;
  void* small = heap.Allocate(100);  // two lines
  void* other = heap.Allocate(200);  // four
  heap.Free(small, 100);
  void* larger = heap.Allocate(200);
  EXPECT_NE(larger, small);
  EXPECT_EQ(heap.Allocate(128), small);  // the same two lines
  heap.Free(other, 200);
  heap.Free(larger, 200);
}

TEST(ObjectHeapTest, AFullRegionIsFollowedByAnotherWithoutLosingBlocks) {
  ObjectHeap heap;
  const size_t size = ObjectHeap::kMaxBlock;
  const size_t perRegion = ObjectHeap::kRegion / size;
  std::vector<Block> blocks;
  // Ten more than one region holds, so the heap has to open a second one.
  for (size_t i = 0; i < perRegion + 10; ++i) {
    auto* at = static_cast<unsigned char*>(heap.Allocate(size));
    std::memset(at, static_cast<int>(i & 0xff), size);
    blocks.push_back({at, size});
  }
  EXPECT_EQ(heap.regionCount(), 2u);
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_EQ(blocks[i].at[size - 1], static_cast<unsigned char>(i & 0xff)) << i;
  for (const Block& b : blocks) heap.Free(b.at, b.size);
  // All of them back: the next region's worth comes from the two there are.
  for (size_t i = 0; i < perRegion + 10; ++i) heap.Allocate(size);
  EXPECT_EQ(heap.regionCount(), 2u);
}

}  // namespace
}  // namespace mamori
