#include "platform/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace nw {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // pooled frames up to 1 KiB

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class and thread; a frame is freed on the thread that ran it.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    bool alive = true;  // false once the thread's lists are torn down
    ~FreeLists() {
        alive = false;
        for (FreeBlock* head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local FreeLists t_lists;

// Under the address sanitizer every frame comes from and goes back to the general
// allocator, so that a frame used after its routine ended is reported, not recycled.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses || !t_lists.alive) return ::operator new(size);
    FreeBlock*& head = t_lists.heads[c];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::Free(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses || !t_lists.alive) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = t_lists.heads[c];
    t_lists.heads[c] = block;
}

}  // namespace nw
