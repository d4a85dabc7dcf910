#pragma once
// Runs frame routines: starts them, resumes each in the phase its wait names, and stops
// them by handle, by name or with their component (internal to the engine).
//
// Routines live in a slot table with generation-checked ids. Each kind of wait has its own
// queue (timed waits in deadline order), so a phase touches only the routines due in it;
// the due ones resume in the order they were started, as a scan of all routines would.
// An awaiter only notes its wait in the promise: the scheduler, which resumed the routine
// and so holds its slot, queues it when the resume returns.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace nw {

class Component;
struct TimeState;
struct RoutineSlot;

// One queued wait; live while its count is the slot's (see RoutineSlot::waits).
struct RoutineWait {
    RoutineSlot* slot;   // where the routine lives
    std::uint64_t seq;   // its start order
    std::uint32_t wait;  // the slot's count when the wait began
};

struct RoutineSlot;

// The rarer parts of a started routine, kept apart so that a slot fills one cache line.
struct RoutineSlotMore {
    RoutineSlot* parent = nullptr;
    RoutineSlot* child = nullptr;
    std::vector<RoutineWait> waiters;  // routines waiting for this one to end
    std::exception_ptr error;          // what the routine threw, until it is logged
    std::string name;
};

// A started routine, in one cache line: all that a routine without a name, child, parent or
// waiters touches to start, resume and end.
struct alignas(64) RoutineSlot {
    Routine::Handle handle;  // null when the slot is free
    // Counts the slot's resumes and ends, never reset: a queued wait is live while its count
    // is the slot's, so a routine that has since run, ended or been stopped (and a slot that
    // has since been reused) drops its old entries.
    std::uint32_t waits = 0;
    bool running = false;  // inside resume()
    bool stopped = false;  // ends when it next suspends
    // more may hold something (a name, a parent, a child, waiters or an error); cleared by
    // the next start. Without it a start and an end leave more alone.
    bool extras = false;
    // The owning component's. A free slot keeps its last owner's, so that a new routine of
    // the same owner takes the slot over without a change of the count.
    SlotPtr ownerSlot;
    std::uint64_t seq = 0;  // start order
    // The owner's routines, newest first (headed in the component); set by each start.
    RoutineSlot* ownerPrev = nullptr;
    RoutineSlot* ownerNext = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // with the index, makes the id of the routine in it
    // Made on first need and kept with the slot; set whenever extras is.
    std::unique_ptr<RoutineSlotMore> more;
};

static_assert(sizeof(RoutineSlot) == 64, "a slot fills one cache line");

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    // Starts routine on owner and runs it to its first wait; returns its handle (stale at
    // once when it ended in that first run).
    RoutineHandle Start(Component& owner, Routine&& routine, std::string&& name);
    RoutineHandle Start(Component& owner, Routine&& routine);  // unnamed
    // Starts child as a child of the suspending routine parent (same owner and name); returns
    // false when the child ended at once and the parent goes on, true when the parent waits.
    bool StartChild(Routine::Handle parent, Routine child);
    bool IsRunning(std::uint64_t id) const;
    // The running routine id threw error; it is logged and the routine ends.
    void NoteFailure(std::uint64_t id, std::exception_ptr error);
    // Stops a routine (and its child); a routine stopping itself ends at its next wait.
    void Stop(std::uint64_t id);
    void Stop(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    void StopEverything();

    // Phases of the frame. BeginFrame comes first: NextFrame waits begun from then on
    // resume in the next frame's ResumeFrame.
    void BeginFrame() { frameStart_ = nextFrame_.size(); }
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    std::size_t GetRunningCount() const { return runningCount_; }

private:
    using Slot = RoutineSlot;
    using Entry = RoutineWait;
    // A wait whose phase needs the frame it began in.
    struct Dated {
        std::uint64_t frame;
        Entry entry;
    };
    struct Timed {
        double deadline;
        std::uint64_t frame;
        Entry entry;
    };
    // Slots live in fixed chunks: their addresses stay put while routines start routines.
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    Slot& At(std::uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const Slot& At(std::uint32_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    static bool IsWaiting(const Entry& e) { return e.slot->waits == e.wait; }
    static std::uint64_t IdOf(const Slot& s) {
        return (static_cast<std::uint64_t>(s.generation) << 32) | (s.index + 1);
    }
    static Component* OwnerOf(const Slot& s);
    // The slot's rarer parts, made when missing; marks the slot as having some.
    static RoutineSlotMore& More(Slot& s);
    static const std::string& NameOf(const Slot& s);

    Slot* Find(std::uint64_t id);
    const Slot* Find(std::uint64_t id) const;
    Slot& AddSlot();
    Slot& Open(Component& owner, Routine& routine);
    RoutineHandle Launch(Slot& s);
    void Resume(Slot& s);
    void Run(Slot& s);
    void Enqueue(Slot& s, Routine::promise_type& promise);
    void PushNextFrame(Slot& s);
    void Fail(Slot& s);
    void End(Slot& s);
    void Unlink(Slot& s);
    void Finish(Slot& s);
    void Release(Slot& s);
    void ResumeWaiters(std::vector<Entry> waiting, std::uint64_t endedId);
    template <bool kConditions>
    void RunQueue(std::vector<Entry>& due, bool sorted);
    // Resumes every routine in queue (a phase's waits); those that wait again are queued anew.
    void RunPhase(std::vector<Entry>& queue);
    std::vector<std::uint64_t> IdsOf(const Component& owner, const std::string* name) const;

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<Slot*> free_;  // the most recently freed last
    const TimeState& time_;
    // NextFrame waits in the order they began; the ones from frameStart_ on began in this
    // frame. sorted_ while their start order rises throughout.
    std::vector<Entry> nextFrame_;
    std::size_t frameStart_ = 0;
    std::uint64_t lastSeq_ = 0;
    bool sorted_ = true;
    std::vector<Dated> until_;       // Until
    std::vector<Entry> fixedStep_;   // FixedStep
    std::vector<Entry> endOfFrame_;  // EndOfFrame
    std::vector<Timed> timed_;       // Seconds, a min-heap by deadline
    std::vector<Timed> realtime_;    // Realtime, a min-heap by deadline
    std::vector<Entry> work_;        // scratch of a phase
    std::uint64_t nextSeq_ = 1;
    std::size_t runningCount_ = 0;
};

}  // namespace nw
