#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TimeState.h"

namespace nw {

namespace {
// Deadlines are compared with a little slack so that float frame times summing to a
// wait's duration do not push the wait one frame late.
constexpr double kTimeSlack = 1e-6;

std::uint32_t IndexOf(std::uint64_t id) {
    return static_cast<std::uint32_t>(id & 0xffffffffu) - 1;
}

bool LaterDeadline(const auto& a, const auto& b) {
    if (a.deadline != b.deadline) return a.deadline > b.deadline;
    return a.entry.seq > b.entry.seq;
}

constexpr auto kEarlierStart = [](const RoutineWait& a, const RoutineWait& b) {
    return a.seq < b.seq;
};
}  // namespace

RoutineScheduler::RoutineScheduler() : time_(TimeState::Get()) {}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

const RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    const std::uint32_t index = IndexOf(id);
    if (index >= slotCount_) return nullptr;
    const Slot* s = &At(index);
    return s->handle && s->generation == (id >> 32) ? s : nullptr;
}

RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Slot*>(std::as_const(*this).Find(id));
}

// Null once the owner is destroyed; then it and its list are never touched.
Component* RoutineScheduler::OwnerOf(const Slot& s) {
    return static_cast<Component*>(s.ownerSlot.Get());
}

RoutineSlotMore& RoutineScheduler::More(Slot& s) {
    if (!s.more) s.more = std::make_unique<RoutineSlotMore>();
    s.extras = true;
    return *s.more;
}

const std::string& RoutineScheduler::NameOf(const Slot& s) {
    static const std::string kNone;
    return s.extras ? s.more->name : kNone;
}

RoutineScheduler::Slot& RoutineScheduler::AddSlot() {
    const std::uint32_t index = slotCount_++;
    if ((index >> kChunkBits) >= chunks_.size()) {
        chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    }
    Slot& s = At(index);
    s.index = index;
    return s;
}

inline RoutineScheduler::Slot& RoutineScheduler::Open(Component& owner, Routine& routine) {
    Slot* slot = nullptr;
    if (free_.empty()) {
        slot = &AddSlot();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Slot& s = *slot;
    ++s.generation;
    s.seq = nextSeq_++;
    s.ownerSlot = owner.GetSlot();  // no count change when the slot's last owner starts again
    s.handle = routine.Release();
    s.handle.promise().id = IdOf(s);
    s.running = false;
    s.stopped = false;
    // A free slot has no parent, child or waiters (Finish leaves it none), but may keep the
    // name of its last routine.
    if (s.extras) {
        s.more->name.clear();
        s.extras = false;
    }
    // The owner's routines form a list headed in the component, newest first.
    s.ownerPrev = nullptr;
    s.ownerNext = owner.routineHead_;
    if (s.ownerNext) s.ownerNext->ownerPrev = &s;
    owner.routineHead_ = &s;
    ++runningCount_;
    return s;
}

inline RoutineHandle RoutineScheduler::Launch(Slot& s) {
    const RoutineHandle handle(IdOf(s));
    Run(s);
    return handle;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine, std::string&& name) {
    if (!routine.IsValid()) return {};
    Slot& s = Open(owner, routine);
    if (!name.empty()) More(s).name = std::move(name);
    return Launch(s);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
    if (!routine.IsValid()) return {};
    return Launch(Open(owner, routine));
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    Slot* p = Find(parent.promise().id);
    if (!p || !child.IsValid()) return false;
    // The child may stop the parent in its first run: the parent then ends at this wait.
    RoutineHandle h = Start(*OwnerOf(*p), std::move(child), std::string(NameOf(*p)));
    Slot* c = Find(h.GetId());
    if (!c || c->stopped) return false;
    More(*p).child = c;
    More(*c).parent = p;
    parent.promise().waitRoutine = IdOf(*c);
    parent.promise().waitKind = WaitKind::RoutineEnd;
    return true;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    const Slot* s = Find(id);
    return s && !s->stopped;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->running) {
        s->stopped = true;  // finished once it reaches its next wait
        return;
    }
    Finish(*s);
}

std::vector<std::uint64_t> RoutineScheduler::IdsOf(const Component& owner,
                                                   const std::string* name) const {
    std::vector<std::uint64_t> ids;
    for (const Slot* s = owner.routineHead_; s; s = s->ownerNext) {
        if (!name || NameOf(*s) == *name) ids.push_back(IdOf(*s));
    }
    std::reverse(ids.begin(), ids.end());  // in the order they started
    return ids;
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
    for (std::uint64_t id : IdsOf(owner, &name)) Stop(id);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (!owner.routineHead_) return;
    for (std::uint64_t id : IdsOf(owner, nullptr)) Stop(id);
}

void RoutineScheduler::StopEverything() {
    std::vector<Routine::Handle> frames;
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        Slot& s = At(i);
        if (s.handle) frames.push_back(s.handle);
        if (s.handle && OwnerOf(s)) OwnerOf(s)->routineHead_ = nullptr;
    }
    chunks_.clear();
    slotCount_ = 0;
    free_.clear();
    nextFrame_.clear();
    frameStart_ = 0;
    lastSeq_ = 0;
    sorted_ = true;
    until_.clear();
    fixedStep_.clear();
    endOfFrame_.clear();
    timed_.clear();
    realtime_.clear();
    runningCount_ = 0;
    for (Routine::Handle h : frames) h.destroy();
}

void RoutineScheduler::Resume(Slot& s) {
    if (!s.handle || s.stopped) return;
    if (!s.ownerSlot.Get()) {
        Finish(s);
        return;
    }
    Run(s);
}

// Runs the routine until it next suspends or ends, then queues or finishes it. Always
// inlined, into the phase loop and into Start: this is the whole cost of a resume.
[[gnu::always_inline]] inline void RoutineScheduler::Run(Slot& s) {
    auto& promise = s.handle.promise();
    promise.waitKind = WaitKind::None;
    ++s.waits;  // its queued entry is spent
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) [[unlikely]] {
        End(s);
    } else if (s.stopped) [[unlikely]] {
        Finish(s);
    } else if (promise.waitKind == WaitKind::NextFrame) [[likely]] {
        PushNextFrame(s);
    } else {
        Enqueue(s, promise);
    }
}

void RoutineScheduler::NoteFailure(std::uint64_t id, std::exception_ptr error) {
    if (Slot* s = Find(id)) {
        More(*s).error = std::move(error);
    }
}

void RoutineScheduler::Fail(Slot& s) {
    try {
        std::rethrow_exception(s.more->error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame routine ") + NameOf(s) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Frame routine ") + NameOf(s) + " failed.");
    }
    s.more->error = nullptr;
    s.stopped = true;
}

void RoutineScheduler::Enqueue(Slot& s, Routine::promise_type& promise) {
    const Entry e{&s, s.seq, s.waits};
    switch (promise.waitKind) {
        case WaitKind::NextFrame:
            PushNextFrame(s);
            break;
        case WaitKind::Until:
            until_.push_back({time_.frameCount, e});
            break;
        case WaitKind::FixedStep:
            fixedStep_.push_back(e);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(e);
            break;
        case WaitKind::Seconds:
            timed_.push_back({promise.deadline, time_.frameCount, e});
            std::push_heap(timed_.begin(), timed_.end(), LaterDeadline<Timed, Timed>);
            break;
        case WaitKind::Realtime:
            realtime_.push_back({promise.deadline, time_.frameCount, e});
            std::push_heap(realtime_.begin(), realtime_.end(), LaterDeadline<Timed, Timed>);
            break;
        case WaitKind::RoutineEnd:
            if (Slot* target = Find(promise.waitRoutine)) More(*target).waiters.push_back(e);
            break;
        case WaitKind::None:
            break;
    }
}

inline void RoutineScheduler::PushNextFrame(Slot& s) {
    if (s.seq < lastSeq_) sorted_ = false;
    lastSeq_ = s.seq;
    nextFrame_.push_back({&s, s.seq, s.waits});
}

// Frees the slot and destroys the frame of a routine taken out of its lists.
inline void RoutineScheduler::Release(Slot& s) {
    Routine::Handle frame = s.handle;
    s.handle = nullptr;
    --runningCount_;
    // Destroying the frame runs its destructors, which may start or stop routines.
    frame.destroy();
    free_.push_back(&s);
}

// A routine whose resume returned at its end. Most have no name, child, parent or waiters
// and end here, inline; the others take Finish's general path.
inline void RoutineScheduler::End(Slot& s) {
    if (s.extras) [[unlikely]] {
        if (s.more->error) Fail(s);
        Finish(s);
        return;
    }
    s.stopped = true;
    ++s.waits;
    Unlink(s);
    Release(s);
}

// Takes the slot out of its owner's list.
inline void RoutineScheduler::Unlink(Slot& s) {
    if (s.ownerPrev) {
        s.ownerPrev->ownerNext = s.ownerNext;
    } else if (Component* owner = OwnerOf(s)) {
        owner->routineHead_ = s.ownerNext;
    }
    if (s.ownerNext) s.ownerNext->ownerPrev = s.ownerPrev;
}

void RoutineScheduler::Finish(Slot& s) {
    if (!s.handle) return;
    s.stopped = true;
    ++s.waits;  // drops its queued entry
    // A child ends with its parent; a parent learns of its child's end through its wait.
    RoutineSlotMore* more = s.extras ? s.more.get() : nullptr;
    if (more && more->child) {
        Slot* child = more->child;
        more->child = nullptr;
        child->more->parent = nullptr;
        Stop(IdOf(*child));
    }
    if (more && more->parent) {
        if (more->parent->more->child == &s) more->parent->more->child = nullptr;
        more->parent = nullptr;
    }
    Unlink(s);
    if (!more || more->waiters.empty()) {
        Release(s);
        return;
    }
    const std::uint64_t id = IdOf(s);
    std::vector<Entry> waiting;
    waiting.swap(more->waiters);
    Release(s);
    ResumeWaiters(std::move(waiting), id);
}

void RoutineScheduler::ResumeWaiters(std::vector<Entry> waiting, std::uint64_t endedId) {
    for (const Entry& e : waiting) {
        if (!IsWaiting(e)) continue;
        const auto& p = e.slot->handle.promise();
        if (p.waitKind == WaitKind::RoutineEnd && p.waitRoutine == endedId) Resume(*e.slot);
    }
}

// Conditions: whether due holds Until waits, whose condition is checked before they resume.
template <bool kConditions>
void RoutineScheduler::RunQueue(std::vector<Entry>& due, bool sorted) {
    // Due routines resume in the order they started; queues filled in that order need no sort.
    if (!sorted && !std::is_sorted(due.begin(), due.end(), kEarlierStart)) {
        std::sort(due.begin(), due.end(), kEarlierStart);
    }
    for (const Entry& e : due) {
        Slot& s = *e.slot;
        if (s.waits != e.wait) continue;
        const auto& promise = s.handle.promise();
        if (kConditions && promise.waitKind == WaitKind::Until) {
            // Checked when its turn comes, so a routine resumed before it can satisfy it.
            const std::function<bool()>* condition = promise.condition;
            if (condition && *condition && !(*condition)()) {
                // Dated in an earlier frame, so that it is due again in the next one.
                if (IsWaiting(e)) until_.push_back({time_.frameCount - 1, e});
                continue;
            }
            if (!IsWaiting(e)) continue;
        }
        if (!s.ownerSlot.Get()) [[unlikely]] {
            Finish(s);
            continue;
        }
        Run(s);
    }
}

void RoutineScheduler::RunPhase(std::vector<Entry>& queue) {
    std::vector<Entry> due;
    due.swap(queue);
    RunQueue<false>(due, false);
    if (queue.empty()) {
        due.clear();
        queue.swap(due);  // keeps the buffer for the next phase
    }
}

void RoutineScheduler::ResumeFixedStep() {
    RunPhase(fixedStep_);
}

void RoutineScheduler::ResumeEndOfFrame() {
    RunPhase(endOfFrame_);
}

void RoutineScheduler::ResumeFrame() {
    const std::uint64_t frame = time_.frameCount;
    // Waits begun in this frame (before this phase) resume from the next frame on. Stale
    // entries are dropped when their turn comes.
    std::vector<Entry> due;
    due.swap(work_);
    due.clear();
    due.swap(nextFrame_);
    bool sorted = sorted_;
    if (frameStart_ < due.size()) {
        nextFrame_.assign(due.begin() + static_cast<std::ptrdiff_t>(frameStart_), due.end());
        due.resize(frameStart_);
        sorted_ = std::is_sorted(nextFrame_.begin(), nextFrame_.end(), kEarlierStart);
        lastSeq_ = nextFrame_.back().seq;
    } else {
        sorted_ = true;
        lastSeq_ = 0;
    }
    frameStart_ = 0;
    bool conditions = false;
    if (!until_.empty()) {
        std::size_t kept = 0;
        for (const Dated& d : until_) {
            if (d.frame < frame) {
                due.push_back(d.entry);
                sorted = false;
                conditions = true;
            } else {
                until_[kept++] = d;
            }
        }
        until_.resize(kept);
    }
    const auto takeTimed = [&](std::vector<Timed>& heap, double now) {
        std::vector<Timed> later;
        while (!heap.empty() && heap.front().deadline <= now + kTimeSlack) {
            std::pop_heap(heap.begin(), heap.end(), LaterDeadline<Timed, Timed>);
            const Timed timed = heap.back();
            heap.pop_back();
            if (!IsWaiting(timed.entry)) continue;
            if (timed.frame < frame) {
                due.push_back(timed.entry);
                sorted = false;
            } else {
                later.push_back(timed);
            }
        }
        for (const Timed& timed : later) {
            heap.push_back(timed);
            std::push_heap(heap.begin(), heap.end(), LaterDeadline<Timed, Timed>);
        }
    };
    takeTimed(timed_, time_.time);
    takeTimed(realtime_, time_.unscaledTime);
    if (conditions) {
        RunQueue<true>(due, sorted);
    } else {
        RunQueue<false>(due, sorted);
    }
    due.clear();
    work_.swap(due);
}

// ---- waits ----

void Routine::promise_type::unhandled_exception() noexcept {
    Engine::Get().GetRoutines().NoteFailure(id, std::current_exception());
}

bool Routine::await_suspend(Handle parent) {
    return Engine::Get().GetRoutines().StartChild(parent, std::move(*this));
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::TryGet();
    return id_ != 0 && e && e->GetRoutines().IsRunning(id_);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().deadline = TimeState::Get().time + seconds_;
    h.promise().waitKind = WaitKind::Seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().deadline = TimeState::Get().unscaledTime + seconds_;
    h.promise().waitKind = WaitKind::Realtime;
}

}  // namespace nw
