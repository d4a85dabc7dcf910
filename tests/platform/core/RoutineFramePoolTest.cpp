/*
 * Checks that pooled routine frames start on 64-byte boundaries and that a freed frame is handed
 * out again for a request one byte smaller.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/RoutineFramePool.h"

namespace nw::test {
namespace {

TEST(RoutineFramePoolTest, FramesAreCutLineAlignedAndTheLastFreedIsReusedFirst) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames come from the general allocator under the address sanitizer";
#endif
    for (std::size_t size : {40, 64, 100, 500}) {
        void* frame = RoutineFramePool::Allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frame) % 64, 0u) << size;
        RoutineFramePool::Free(frame, size);
        EXPECT_EQ(RoutineFramePool::Allocate(size - 1), frame) << size;  // same size class
        // The size passed is that of the latest Allocate, not the first.
        RoutineFramePool::Free(frame, size - 1);
    }
}

}  // namespace
}  // namespace nw::test
