#include "platform/core/RoutineScheduler.h"

#include <exception>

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
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
    if (!routine.IsValid()) return {};
    auto state = std::make_unique<State>();
    State& s = *state;
    s.id = nextId_++;
    s.owner = &owner;
    s.ownerSlot = owner.GetSlot();
    s.name = std::move(name);
    s.handle = routine.Release();
    s.handle.promise().id = s.id;
    states_.push_back(std::move(state));
    byId_[s.id] = &s;
    ++depth_;
    Resume(s);
    --depth_;
    RoutineHandle handle(s.id);
    if (depth_ == 0 && dirty_) Compact();
    return handle;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->stopped;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    State& s = *it->second;
    if (s.running) {
        s.stopped = true;  // finished once it reaches its next wait
        return;
    }
    ++depth_;
    Finish(s);
    --depth_;
    if (depth_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, s] : byId_) {
        if (s->owner == &owner && s->name == name) ids.push_back(id);
    }
    for (std::uint64_t id : ids) Stop(id);
}

void RoutineScheduler::StopAll(const Component& owner) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, s] : byId_) {
        if (s->owner == &owner) ids.push_back(id);
    }
    for (std::uint64_t id : ids) Stop(id);
}

void RoutineScheduler::StopEverything() {
    for (auto& s : states_) {
        if (s->handle) s->handle.destroy();
        s->handle = nullptr;
    }
    states_.clear();
    byId_.clear();
    waiters_.clear();
}

void RoutineScheduler::Resume(State& s) {
    if (!s.handle || s.stopped) return;
    if (!s.ownerSlot.Get()) {
        Finish(s);
        return;
    }
    auto& promise = s.handle.promise();
    promise.waitKind = WaitKind::None;
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame routine ") + s.name + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string("Frame routine ") + s.name + " failed.");
        }
        promise.error = nullptr;
        s.stopped = true;
    }
    if (s.stopped || s.handle.done()) Finish(s);
}

void RoutineScheduler::Finish(State& s) {
    if (!s.handle) return;
    s.stopped = true;
    s.handle.destroy();
    s.handle = nullptr;
    byId_.erase(s.id);
    dirty_ = true;
    ResumeWaitersOf(s.id);
}

void RoutineScheduler::ResumeWaitersOf(std::uint64_t id) {
    auto it = waiters_.find(id);
    if (it == waiters_.end()) return;
    std::vector<std::uint64_t> waiting = std::move(it->second);
    waiters_.erase(it);
    for (std::uint64_t w : waiting) {
        auto found = byId_.find(w);
        if (found == byId_.end()) continue;
        State& s = *found->second;
        if (!s.handle || s.running || s.stopped) continue;
        const auto& p = s.handle.promise();
        if (p.waitKind == WaitKind::RoutineEnd && p.waitRoutine == id) Resume(s);
    }
}

bool RoutineScheduler::IsDue(const State& s, WaitKind phase) const {
    const auto& p = s.handle.promise();
    const TimeState& t = TimeState::Get();
    switch (phase) {
        case WaitKind::FixedStep:
            return p.waitKind == WaitKind::FixedStep && p.waitEpoch < epoch_;
        case WaitKind::EndOfFrame:
            return p.waitKind == WaitKind::EndOfFrame && p.waitEpoch < epoch_;
        default:
            break;
    }
    if (p.waitFrame >= t.frameCount) return false;
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return t.time + kTimeSlack >= p.deadline;
        case WaitKind::Realtime:
            return t.unscaledTime + kTimeSlack >= p.deadline;
        case WaitKind::Until:
            return !p.condition || p.condition();
        case WaitKind::RoutineEnd:
            return !IsRunning(p.waitRoutine);
        default:
            return false;
    }
}

void RoutineScheduler::RunPhase(WaitKind phase) {
    ++epoch_;
    ++depth_;
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        State& s = *states_[i];
        if (!s.handle || s.running || s.stopped) continue;
        if (IsDue(s, phase)) Resume(s);
    }
    --depth_;
    if (depth_ == 0 && dirty_) Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    RunPhase(WaitKind::FixedStep);
}
void RoutineScheduler::ResumeFrame() {
    RunPhase(WaitKind::NextFrame);
}
void RoutineScheduler::ResumeEndOfFrame() {
    RunPhase(WaitKind::EndOfFrame);
}

void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const std::unique_ptr<State>& s) { return !s->handle; });
    dirty_ = false;
}

// ---- waits ----

void BeginWait(Routine::Handle h, WaitKind kind) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::GetFrameCount();
    p.waitEpoch = Engine::Get().GetRoutines().GetEpoch();
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::TryGet();
    return id_ != 0 && e && e->GetRoutines().IsRunning(id_);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::RoutineEnd);
    h.promise().waitRoutine = id_;
    Engine::Get().GetRoutines().AddWaiter(id_, h.promise().id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::Seconds);
    h.promise().deadline = TimeState::Get().time + seconds_;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::Realtime);
    h.promise().deadline = TimeState::Get().unscaledTime + seconds_;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::Until);
    h.promise().condition = condition_;
}

}  // namespace nw
