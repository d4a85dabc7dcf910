#pragma once
// Runs frame routines: starts them, resumes each in the phase its wait names, and stops
// them by handle, by name or with their component (internal to the engine).
//
// Routines live in a slot table with generation-checked ids. Each kind of wait has its own
// queue (timed waits in deadline order), so a phase touches only the routines due in it;
// the due ones resume in the order they were started, as a scan of all routines would.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace nw {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Starts routine on owner and runs it to its first wait; returns its handle (stale at
    // once when it ended in that first run).
    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    // Starts child as a child of the suspending routine parent (same owner and name); returns
    // false when the child ended at once and the parent goes on, true when the parent waits.
    bool StartChild(Routine::Handle parent, Routine child);
    bool IsRunning(std::uint64_t id) const;
    // Stops a routine (and its child); a routine stopping itself ends at its next wait.
    void Stop(std::uint64_t id);
    void Stop(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    void StopEverything();

    // Phases of the frame.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Queues the wait that the suspending routine h has just described in its promise.
    void Enqueue(Routine::Handle h);

    std::size_t GetRunningCount() const { return runningCount_; }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // One queued wait; stale when the routine has since resumed, ended or been stopped.
    struct Ticket {
        std::uint64_t seq;    // start order of the routine
        std::uint64_t frame;  // frame in which the wait began
        std::uint32_t slot;   // where it lives
        std::uint32_t wait;   // its count of waits when this one began
    };
    struct Timed {
        double deadline;
        Ticket ticket;
    };
    // The fields a resume touches come first, so that they share a cache line.
    struct Slot {
        Routine::Handle handle;   // null when the slot is free
        std::uint64_t id = 0;     // 0 when free
        std::uint32_t waits = 0;  // waits begun here, never reset, so old tickets go stale
        bool running = false;     // inside resume()
        bool stopped = false;     // ends when it next suspends
        SlotPtr ownerSlot;
        std::uint64_t seq = 0;  // start order
        Component* owner = nullptr;
        std::string name;
        std::uint32_t generation = 0;
        std::uint32_t ownerPrev = kNone;
        std::uint32_t ownerNext = kNone;
        std::uint32_t parent = kNone;
        std::uint32_t child = kNone;
        std::vector<Ticket> waiters;  // routines waiting for this one to end
    };
    // Slots live in fixed chunks: their addresses stay put while routines start routines.
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    Slot& At(std::uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const Slot& At(std::uint32_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    bool IsWaiting(const Ticket& t) const {
        if (t.slot >= slotCount_) return false;
        const Slot& s = At(t.slot);
        return s.waits == t.wait && s.handle && !s.running && !s.stopped;
    }

    Slot* Find(std::uint64_t id);
    const Slot* Find(std::uint64_t id) const;
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void ResumeWaiters(std::vector<Ticket> waiting, std::uint64_t endedId);
    void RunQueue(std::vector<Ticket>& queue);
    std::vector<std::uint64_t> IdsOf(const Component& owner, const std::string* name) const;

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<Ticket> nextFrame_;   // NextFrame
    std::vector<Ticket> until_;       // Until
    std::vector<Ticket> fixedStep_;   // FixedStep
    std::vector<Ticket> endOfFrame_;  // EndOfFrame
    std::vector<Timed> timed_;        // Seconds, a min-heap by deadline
    std::vector<Timed> realtime_;     // Realtime, a min-heap by deadline
    std::vector<Ticket> work_;        // scratch of a phase
    std::uint64_t nextSeq_ = 1;
    std::size_t runningCount_ = 0;
};

}  // namespace nw
