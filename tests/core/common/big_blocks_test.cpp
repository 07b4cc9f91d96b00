#include "core/common/big_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace arkelon {
namespace {

// Big blocks are mapped to start on a huge page, with what lies outside given back: every byte
// asked for must be there, and freeing one must leave the others whole.
TEST(BigBlocks, EveryByteAskedForIsThereAndFreeingOneLeavesTheOthersWhole) {
    const size_t sizes[] = {0, 1, kBigBlockBytes - 1, kBigBlockBytes, 3 * kBigBlockBytes + 4097};
    unsigned char* blocks[std::size(sizes)] = {};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        blocks[i] = static_cast<unsigned char*>(allocateBlock(sizes[i]));
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], static_cast<int>(i + 1), sizes[i]);
    }
    freeBlock(blocks[3], sizes[3]);
    for (const size_t i : {1u, 2u, 4u}) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(blocks[i][0], i + 1);
        EXPECT_EQ(blocks[i][sizes[i] - 1], i + 1);
    }
    for (const size_t i : {0u, 1u, 2u, 4u}) freeBlock(blocks[i], sizes[i]);
}

}  // namespace
}  // namespace arkelon
