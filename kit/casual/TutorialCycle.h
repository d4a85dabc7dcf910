#pragma once
// The casual kit's tutorial cycle: walks the player through its steps in order and keeps its
// progress in the preference store under "<cycleID>_completed", "<cycleID>_step" and
// "<cycleID>_saved_step_state", so that an interrupted tutorial resumes at the saved step on
// the next run and a finished one is not shown again. (The game's level tutorial has a class
// of the same name in its own namespace.)

#include <string>
#include <vector>

#include "kit/casual/ListenToEvent.h"
#include "kit/casual/TutorialStep.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Routine.h"

namespace nw::casual {

class TutorialCycle : public Component {
public:
    // Prefix of the stored keys.
    std::string cycleID = "tutorialCycle";
    // Another cycle whose completion is also required before this one counts as done.
    std::string tiedCycleID;
    // Completion erases the stored progress instead of marking the cycle done.
    bool canRestartAfterCompletion = false;
    bool activateByDefault = false;
    // What the cycle waits for before running its first step.
    ListenToEvent executionEvent;
    std::vector<TutorialStep> steps;
    GameEvent OnActivated;
    GameEvent OnExecuted;
    GameEvent OnCompleted;
    GameEvent OnNoNeedToActivate;
    // Carry the step index.
    IntEvent OnStepActivated;
    IntEvent OnStepExecuted;
    IntEvent OnStepCompleted;
    // -1 until the cycle runs.
    int curStepIndex = -1;

    // Waits for executionEvent (or, when it cannot be bound, executes at once); ignored once
    // the cycle runs.
    void Activate();
    // Runs the first step one frame later; with no steps the cycle completes at once.
    void Execute();
    const std::string& GetCycleID() const { return cycleID; }

    std::string GetCompletedKey() const { return cycleID + "_completed"; }
    std::string GetStepKey() const { return cycleID + "_step"; }
    std::string GetSavedStepStateKey() const { return cycleID + "_saved_step_state"; }

    Routine C_ActivateAfterOneFrame();
    Routine C_Resume(int state);

    // Hands the steps their host, then stays idle, activates or resumes by the stored keys.
    void Start() override;

private:
    void Complete();
    void AddStepHandlers(int index);
    void RemoveStepHandlers(int index);
    void OnStepExecutedHandler();
    void OnStepCompletedHandler();
    // Settles the highlight and the pointer left by the steps before the current one.
    void RestoreVisuals();
    // Steps from curStepIndex on are passed over as their saved state and resuming action say.
    void FastForward();
    bool IsLast(int index) const { return index == static_cast<int>(steps.size()) - 1; }

    std::vector<std::vector<EventConnection>> stepConnections_;
};

}  // namespace nw::casual
