#pragma once
// Recycles the memory of coroutine frames: routines start and end every frame, and a frame
// from a free list costs far less than one from the general allocator. Frames are grouped
// by size in steps of 64 bytes and cut from slabs, cache-line aligned and side by side;
// larger frames go straight to the general allocator, as every frame does under the
// address sanitizer.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nw {

class RoutineFramePool {
public:
    // Memory for a frame of size bytes; never null (throws std::bad_alloc as new does).
    static void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (kPooled && c < kClasses) {
            FreeStack& free = t_lists.stacks[c];
            if (free.count > 0) return free.blocks[--free.count];
        }
        return AllocateNew(size);
    }
    // Returns memory from Allocate(size) to the pool of its size.
    static void Free(void* memory, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (kPooled && memory && c < kClasses) {
            FreeStack& free = t_lists.stacks[c];
            if (free.count < free.capacity) {
                free.blocks[free.count++] = memory;
                return;
            }
        }
        FreeSlow(memory, size);
    }

private:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;  // pooled frames up to 1 KiB
    static constexpr std::size_t kSlabBytes = 16 * 1024;
// Under the address sanitizer every frame comes from and goes back to the general
// allocator, so that a frame used after its routine ended is reported, not recycled.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif

    // The free blocks of one size, as a stack of addresses: taking one does not read the
    // block itself, so a run of starts does not wait on one cache miss after another.
    struct FreeStack {
        void** blocks = nullptr;
        std::uint32_t count = 0;
        std::uint32_t capacity = 0;
    };
    // Where new blocks of one size are cut. Each slab begins with a pointer to the one cut
    // before it, so that they can be returned.
    struct Slabs {
        char* last = nullptr;  // the newest slab
        char* next = nullptr;  // its next uncut block
        char* end = nullptr;
        std::uint32_t cut = 0;  // blocks cut from all of them
    };
    // One set per thread; a frame is freed on the thread that ran it. Trivially
    // destructible, so reaching it costs no initialisation check.
    struct FreeLists {
        std::array<FreeStack, kClasses> stacks{};
        std::array<Slabs, kClasses> slabs{};
        bool armed = false;  // the thread's memory is returned when it ends
        bool dead = false;   // it has been: new frames come from the general allocator
    };
    static constinit thread_local FreeLists t_lists;

    static std::size_t ClassOf(std::size_t size) {
        return (size + kGranule - 1) / kGranule - 1;
    }
    static void Arm();
    static void* AllocateNew(std::size_t size);
    static void FreeSlow(void* memory, std::size_t size) noexcept;
    friend struct FramePoolReleaser;
};

}  // namespace nw
