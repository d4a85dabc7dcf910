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
    return a.ticket.seq > b.ticket.seq;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

const RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    const std::uint32_t index = IndexOf(id);
    if (index >= slotCount_) return nullptr;
    const Slot* s = &At(index);
    return s->id == id ? s : nullptr;
}

RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Slot*>(std::as_const(*this).Find(id));
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
    if (!routine.IsValid()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slotCount_++;
        if ((index >> kChunkBits) >= chunks_.size()) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
        }
    }
    Slot& s = At(index);
    ++s.generation;
    s.id = (static_cast<std::uint64_t>(s.generation) << 32) | (index + 1);
    s.seq = nextSeq_++;
    s.owner = &owner;
    s.ownerSlot = owner.GetSlot();
    s.name = std::move(name);
    s.handle = routine.Release();
    s.handle.promise().id = s.id;
    s.running = false;
    s.stopped = false;
    s.parent = kNone;
    s.child = kNone;
    // The owner's routines form a list headed in the component, newest first.
    s.ownerPrev = kNone;
    s.ownerNext = owner.routineHead_;
    if (s.ownerNext != kNone) At(s.ownerNext).ownerPrev = index;
    owner.routineHead_ = index;
    ++runningCount_;
    const RoutineHandle handle(s.id);
    Resume(index);
    return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    Slot* p = Find(parent.promise().id);
    if (!p || !child.IsValid()) return false;
    const std::uint32_t parentIndex = IndexOf(p->id);
    // The child may stop the parent in its first run: the parent then ends at this wait.
    RoutineHandle h = Start(*p->owner, std::move(child), p->name);
    Slot* c = Find(h.GetId());
    if (!c || c->stopped) return false;
    p->child = IndexOf(c->id);
    c->parent = parentIndex;
    parent.promise().waitRoutine = c->id;
    BeginWait(parent, WaitKind::RoutineEnd);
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
    Finish(IndexOf(id));
}

std::vector<std::uint64_t> RoutineScheduler::IdsOf(const Component& owner,
                                                   const std::string* name) const {
    std::vector<std::uint64_t> ids;
    for (std::uint32_t i = owner.routineHead_; i != kNone; i = At(i).ownerNext) {
        const Slot& s = At(i);
        if (!name || s.name == *name) ids.push_back(s.id);
    }
    std::reverse(ids.begin(), ids.end());  // in the order they started
    return ids;
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
    for (std::uint64_t id : IdsOf(owner, &name)) Stop(id);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineHead_ == kNone) return;
    for (std::uint64_t id : IdsOf(owner, nullptr)) Stop(id);
}

void RoutineScheduler::StopEverything() {
    std::vector<Routine::Handle> frames;
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        Slot& s = At(i);
        if (s.handle) frames.push_back(s.handle);
        if (s.owner && s.ownerSlot.Get()) s.owner->routineHead_ = kNone;
    }
    chunks_.clear();
    slotCount_ = 0;
    free_.clear();
    nextFrame_.clear();
    until_.clear();
    fixedStep_.clear();
    endOfFrame_.clear();
    timed_.clear();
    realtime_.clear();
    runningCount_ = 0;
    for (Routine::Handle h : frames) h.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Slot* s = &At(index);
    if (!s->handle || s->stopped) return;
    if (!s->ownerSlot.Get()) {
        Finish(index);
        return;
    }
    auto& promise = s->handle.promise();
    promise.waitKind = WaitKind::None;
    s->running = true;
    s->handle.resume();
    s = &At(index);
    s->running = false;
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame routine ") + s->name + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string("Frame routine ") + s->name + " failed.");
        }
        promise.error = nullptr;
        s->stopped = true;
    }
    if (s->stopped || s->handle.done()) Finish(index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& s = At(index);
    if (!s.handle) return;
    s.stopped = true;
    const std::uint64_t id = s.id;
    // A child ends with its parent; a parent learns of its child's end through its wait.
    if (s.child != kNone) {
        const std::uint32_t child = s.child;
        s.child = kNone;
        At(child).parent = kNone;
        Stop(At(child).id);
    }
    if (s.parent != kNone) {
        if (At(s.parent).child == index) At(s.parent).child = kNone;
        s.parent = kNone;
    }
    // A destroyed owner is never touched; its list died with it.
    if (s.ownerPrev != kNone) {
        At(s.ownerPrev).ownerNext = s.ownerNext;
    } else if (s.ownerSlot.Get()) {
        s.owner->routineHead_ = s.ownerNext;
    }
    if (s.ownerNext != kNone) At(s.ownerNext).ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = kNone;
    std::vector<Ticket> waiting = std::move(s.waiters);
    s.waiters.clear();
    Routine::Handle frame = s.handle;
    s.handle = nullptr;
    s.id = 0;
    s.owner = nullptr;
    s.ownerSlot = {};
    --runningCount_;
    // Destroying the frame runs its destructors, which may start or stop routines.
    frame.destroy();
    free_.push_back(index);
    if (!waiting.empty()) ResumeWaiters(std::move(waiting), id);
}

void RoutineScheduler::ResumeWaiters(std::vector<Ticket> waiting, std::uint64_t endedId) {
    for (const Ticket& t : waiting) {
        if (!IsWaiting(t)) continue;
        const auto& p = At(t.slot).handle.promise();
        if (p.waitKind == WaitKind::RoutineEnd && p.waitRoutine == endedId) Resume(t.slot);
    }
}

void RoutineScheduler::Enqueue(Routine::Handle h) {
    auto& p = h.promise();
    Slot* s = Find(p.id);
    if (!s) return;
    const Ticket t{s->seq, p.waitFrame, IndexOf(p.id), ++s->waits};
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back(t);
            break;
        case WaitKind::Until:
            until_.push_back(t);
            break;
        case WaitKind::FixedStep:
            fixedStep_.push_back(t);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(t);
            break;
        case WaitKind::Seconds:
            timed_.push_back({p.deadline, t});
            std::push_heap(timed_.begin(), timed_.end(), LaterDeadline<Timed, Timed>);
            break;
        case WaitKind::Realtime:
            realtime_.push_back({p.deadline, t});
            std::push_heap(realtime_.begin(), realtime_.end(), LaterDeadline<Timed, Timed>);
            break;
        case WaitKind::RoutineEnd:
            if (Slot* target = Find(p.waitRoutine)) target->waiters.push_back(t);
            break;
        case WaitKind::None:
            break;
    }
}

void RoutineScheduler::RunQueue(std::vector<Ticket>& due) {
    // Due routines resume in the order they started; queues filled in that order need no sort.
    const auto bySeq = [](const Ticket& a, const Ticket& b) { return a.seq < b.seq; };
    if (!std::is_sorted(due.begin(), due.end(), bySeq)) {
        std::sort(due.begin(), due.end(), bySeq);
    }
    for (const Ticket& t : due) {
        if (!IsWaiting(t)) continue;
        const auto& promise = At(t.slot).handle.promise();
        if (promise.waitKind == WaitKind::Until) {
            // Checked when its turn comes, so a routine resumed before it can satisfy it.
            const auto& condition = promise.condition;
            if (condition && !condition()) {
                if (IsWaiting(t)) until_.push_back(t);
                continue;
            }
        }
        Resume(t.slot);
    }
}

void RoutineScheduler::ResumeFixedStep() {
    std::vector<Ticket> due;
    due.swap(fixedStep_);
    RunQueue(due);
    if (fixedStep_.empty()) {
        due.clear();
        fixedStep_.swap(due);  // keeps the buffer for the next phase
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<Ticket> due;
    due.swap(endOfFrame_);
    RunQueue(due);
    if (endOfFrame_.empty()) {
        due.clear();
        endOfFrame_.swap(due);  // keeps the buffer for the next phase
    }
}

void RoutineScheduler::ResumeFrame() {
    const TimeState& time = TimeState::Get();
    const std::uint64_t frame = time.frameCount;
    std::vector<Ticket> due;
    due.swap(work_);
    due.clear();
    // Waits begun in this frame (before this phase) resume from the next frame on. Stale
    // tickets are dropped when their turn comes.
    const auto take = [&](std::vector<Ticket>& queue) {
        std::size_t kept = 0;
        for (const Ticket& t : queue) {
            if (t.frame < frame) {
                due.push_back(t);
            } else {
                queue[kept++] = t;
            }
        }
        queue.resize(kept);
    };
    take(nextFrame_);
    take(until_);
    const auto takeTimed = [&](std::vector<Timed>& heap, double now) {
        std::vector<Timed> later;
        while (!heap.empty() && heap.front().deadline <= now + kTimeSlack) {
            std::pop_heap(heap.begin(), heap.end(), LaterDeadline<Timed, Timed>);
            const Timed timed = heap.back();
            heap.pop_back();
            if (!IsWaiting(timed.ticket)) continue;
            if (timed.ticket.frame < frame) {
                due.push_back(timed.ticket);
            } else {
                later.push_back(timed);
            }
        }
        for (const Timed& timed : later) {
            heap.push_back(timed);
            std::push_heap(heap.begin(), heap.end(), LaterDeadline<Timed, Timed>);
        }
    };
    takeTimed(timed_, time.time);
    takeTimed(realtime_, time.unscaledTime);
    RunQueue(due);
    due.clear();
    work_.swap(due);
}

// ---- waits ----

void BeginWait(Routine::Handle h, WaitKind kind) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::GetFrameCount();
    Engine::Get().GetRoutines().Enqueue(h);
}

bool Routine::await_suspend(Handle parent) {
    return Engine::Get().GetRoutines().StartChild(parent, std::move(*this));
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::TryGet();
    return id_ != 0 && e && e->GetRoutines().IsRunning(id_);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    h.promise().waitRoutine = id_;
    BeginWait(h, WaitKind::RoutineEnd);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().deadline = TimeState::Get().time + seconds_;
    BeginWait(h, WaitKind::Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().deadline = TimeState::Get().unscaledTime + seconds_;
    BeginWait(h, WaitKind::Realtime);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().condition = condition_;
    BeginWait(h, WaitKind::Until);
}

}  // namespace nw
