#pragma once
// Runs frame routines: starts them, resumes each in the phase its wait names, and stops
// them by handle, by name or with their component (internal to the engine).

#include <cstdint>
#include <map>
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

    // Starts routine on owner and runs it to its first wait; returns its handle (empty
    // when it ended at once).
    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    bool IsRunning(std::uint64_t id) const;
    void Stop(std::uint64_t id);
    void Stop(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    void StopEverything();

    // Phases of the frame.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Records that the routine waiter waits for the routine target to end.
    void AddWaiter(std::uint64_t target, std::uint64_t waiter) {
        waiters_[target].push_back(waiter);
    }

    // Epoch of the phase now running; waits begun before a phase's epoch may resume in it.
    std::uint64_t GetEpoch() const { return epoch_; }
    std::size_t GetRunningCount() const { return byId_.size(); }

private:
    struct State {
        std::uint64_t id;
        Component* owner;
        SlotPtr ownerSlot;
        std::string name;
        Routine::Handle handle;
        bool running = false;  // inside resume()
        bool stopped = false;  // ended or stopped; frame destroyed when not running
    };
    void Resume(State& s);
    void Finish(State& s);
    void ResumeWaitersOf(std::uint64_t id);
    void Compact();
    bool IsDue(const State& s, WaitKind phase) const;
    void RunPhase(WaitKind phase);

    std::vector<std::unique_ptr<State>> states_;
    std::map<std::uint64_t, State*> byId_;
    std::map<std::uint64_t, std::vector<std::uint64_t>>
        waiters_;  // routine -> routines waiting for it
    std::uint64_t nextId_ = 1;
    std::uint64_t epoch_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace nw
