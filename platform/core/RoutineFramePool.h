#pragma once
// Recycles the memory of coroutine frames: routines start and end every frame, and a frame
// from a free list costs far less than one from the general allocator. Frames are grouped
// by size in steps of 64 bytes; larger frames go straight to the general allocator, as
// every frame does under the address sanitizer.

#include <cstddef>

namespace nw {

class RoutineFramePool {
public:
    // Memory for a frame of size bytes; never null (throws std::bad_alloc as new does).
    static void* Allocate(std::size_t size);
    // Returns memory from Allocate(size) to the pool of its size.
    static void Free(void* memory, std::size_t size) noexcept;
};

}  // namespace nw
