#pragma once
// Recycles the memory of coroutine frames: routines start and end every frame, and a frame
// from a free list costs far less than one from the general allocator. Frames are grouped
// by size in steps of 64 bytes; larger frames go straight to the general allocator, as
// every frame does under the address sanitizer.

#include <array>
#include <cstddef>

namespace nw {

class RoutineFramePool {
public:
    // Memory for a frame of size bytes; never null (throws std::bad_alloc as new does).
    static void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (kPooled && c < kClasses) {
            if (FreeBlock* block = t_lists.heads[c]) {
                t_lists.heads[c] = block->next;
                return block;
            }
        }
        return AllocateNew(size);
    }
    // Returns memory from Allocate(size) to the pool of its size.
    static void Free(void* memory, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (kPooled && memory && c < kClasses && !t_lists.dead) {
            auto* block = static_cast<FreeBlock*>(memory);
            block->next = t_lists.heads[c];
            t_lists.heads[c] = block;
            return;
        }
        ::operator delete(memory);
    }

private:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;  // pooled frames up to 1 KiB
// Under the address sanitizer every frame comes from and goes back to the general
// allocator, so that a frame used after its routine ended is reported, not recycled.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif

    struct FreeBlock {
        FreeBlock* next;
    };
    // One free list per size class and thread; a frame is freed on the thread that ran it.
    // Trivially destructible, so reaching the lists costs no initialisation check.
    struct FreeLists {
        std::array<FreeBlock*, kClasses> heads{};
        bool armed = false;  // the thread's lists are returned when it ends
        bool dead = false;   // they have been: frames go to the general allocator
    };
    static constinit thread_local FreeLists t_lists;

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static void* AllocateNew(std::size_t size);
    friend struct FramePoolReleaser;
};

}  // namespace nw
