#include "platform/core/RoutineFramePool.h"

#include <new>

namespace nw {

constinit thread_local RoutineFramePool::FreeLists RoutineFramePool::t_lists;

// Returns the thread's pooled blocks when it ends; set up when the thread first pools a frame.
struct FramePoolReleaser {
    bool armed = false;
    ~FramePoolReleaser() {
        RoutineFramePool::FreeLists& lists = RoutineFramePool::t_lists;
        lists.dead = true;
        for (RoutineFramePool::FreeBlock*& head : lists.heads) {
            while (head) {
                RoutineFramePool::FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

namespace {
thread_local FramePoolReleaser t_releaser;
}  // namespace

void* RoutineFramePool::AllocateNew(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses || t_lists.dead) return ::operator new(size);
    if (!t_lists.armed) {
        t_lists.armed = true;
        t_releaser.armed = true;  // registers its destructor for this thread
    }
    return ::operator new((c + 1) * kGranule);
}

}  // namespace nw
