#include "platform/core/RoutineFramePool.h"

#include <algorithm>
#include <new>

namespace nw {

constinit thread_local RoutineFramePool::FreeLists RoutineFramePool::t_lists;

// Returns the thread's pooled blocks when it ends; set up when the thread first pools a frame.
struct FramePoolReleaser {
    bool armed = false;
    ~FramePoolReleaser() {
        RoutineFramePool::FreeLists& lists = RoutineFramePool::t_lists;
        lists.dead = true;
        for (RoutineFramePool::FreeStack& free : lists.stacks) {
            for (std::uint32_t i = 0; i < free.count; ++i) ::operator delete(free.blocks[i]);
            ::operator delete(free.blocks);
            free = {};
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
    if (!kPooled || c >= kClasses || t_lists.dead) return ::operator new(size);
    Arm();
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::FreeSlow(void* memory, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kPooled || !memory || c >= kClasses || t_lists.dead) {
        ::operator delete(memory);
        return;
    }
    FreeStack& free = t_lists.stacks[c];
    const std::uint32_t capacity = std::max<std::uint32_t>(64, free.capacity * 2);
    auto* blocks = static_cast<void**>(::operator new(capacity * sizeof(void*), std::nothrow));
    if (!blocks) {
        ::operator delete(memory);
        return;
    }
    std::copy(free.blocks, free.blocks + free.count, blocks);
    ::operator delete(free.blocks);
    free.blocks = blocks;
    free.capacity = capacity;
    Arm();
    free.blocks[free.count++] = memory;
}

}  // namespace nw
