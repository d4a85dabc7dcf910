#include "platform/core/RoutineFramePool.h"

#include <algorithm>
#include <new>

namespace nw {

constinit thread_local RoutineFramePool::FreeLists RoutineFramePool::t_lists;

// Returns the thread's slabs when it ends; set up when the thread first pools a frame.
// Slabs of a size whose frames are not all back stay, with their free blocks: a frame that
// outlives its thread must not lose its memory.
struct FramePoolReleaser {
    bool armed = false;
    ~FramePoolReleaser() {
        RoutineFramePool::FreeLists& lists = RoutineFramePool::t_lists;
        lists.dead = true;
        for (std::size_t c = 0; c < RoutineFramePool::kClasses; ++c) {
            RoutineFramePool::FreeStack& free = lists.stacks[c];
            RoutineFramePool::Slabs& slabs = lists.slabs[c];
            if (free.count != slabs.cut) continue;
            for (char* slab = slabs.last; slab;) {
                char* before = *reinterpret_cast<char**>(slab);
                ::operator delete (slab, std::align_val_t{RoutineFramePool::kGranule});
                slab = before;
            }
            ::operator delete(free.blocks);
            free = {};
            slabs = {};
        }
    }
};

namespace {
thread_local FramePoolReleaser t_releaser;
}  // namespace

void RoutineFramePool::Arm() {
    if (t_lists.armed) return;
    t_lists.armed = true;
    t_releaser.armed = true;  // registers its destructor for this thread
}

void* RoutineFramePool::AllocateNew(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    const std::size_t block = (c + 1) * kGranule;
    // Once the thread's memory is returned, frames come from the general allocator, a whole
    // block each: they may still go to the stack of a size whose slabs stayed.
    if (t_lists.dead) return ::operator new(block);
    Arm();
    Slabs& slabs = t_lists.slabs[c];
    if (static_cast<std::size_t>(slabs.end - slabs.next) < block) {
        char* slab = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kGranule}));
        *reinterpret_cast<char**>(slab) = slabs.last;
        slabs.last = slab;
        slabs.next = slab + kGranule;  // the first granule holds the link
        slabs.end = slab + kSlabBytes;
    }
    void* memory = slabs.next;
    slabs.next += block;
    ++slabs.cut;
    return memory;
}

void RoutineFramePool::FreeSlow(void* memory, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    // Frames of a size whose slabs were returned at the thread's end came from the general
    // allocator since.
    if (!kPooled || !memory || c >= kClasses || (t_lists.dead && t_lists.slabs[c].cut == 0)) {
        ::operator delete(memory);
        return;
    }
    // The stack is full: it grows to hold every block cut so far.
    FreeStack& free = t_lists.stacks[c];
    const std::uint32_t capacity = std::max<std::uint32_t>(64, free.capacity * 2);
    auto* blocks = static_cast<void**>(::operator new(capacity * sizeof(void*), std::nothrow));
    if (!blocks) return;  // out of memory: the block is lost, as it belongs to a slab
    std::copy(free.blocks, free.blocks + free.count, blocks);
    ::operator delete(free.blocks);
    free.blocks = blocks;
    free.capacity = capacity;
    free.blocks[free.count++] = memory;
}

}  // namespace nw
