/*
 * Runs a list of steps one at a time and records progress in preferences so that a later run can
 * pick it up. Start chooses between idling, activating and resuming; after that, each step's
 * OnExecuted and OnCompleted events drive the cycle, whose handlers save, advance curStepIndex and
 * start the next step a frame later. curStepIndex is the shared state: routines and handlers read
 * it when they run instead of capturing an index, so it must be set before they do.
 * stepConnections_ parallels steps, one slot per step.
 */
#include "kit/casual/TutorialCycle.h"

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

namespace nw::casual {

void TutorialCycle::Start() {
    stepConnections_.clear();
    stepConnections_.resize(steps.size());
    // Steps need their host before they run: it owns their listeners and runs their timers.
    for (TutorialStep& step : steps) step.Initialize(this);
    // With tiedCycleID "intro", both this cycle's own key and "intro_completed" must exist. If
    // only its own does, the saved step below still decides.
    if (Prefs::HasKey(GetCompletedKey()) &&
        (tiedCycleID.empty() || Prefs::HasKey(tiedCycleID + "_completed"))) {
        if (activateByDefault) OnNoNeedToActivate.Invoke();
        return;
    }
    if (!Prefs::HasKey(GetStepKey())) {
        if (activateByDefault) Activate();
        return;
    }
    curStepIndex = Prefs::GetInt(GetStepKey());
    if (curStepIndex < 0 || curStepIndex >= static_cast<int>(steps.size())) {
        // A saved index this cycle does not have (its steps changed since): start over.
        Log::Warning("TutorialCycle \"" + cycleID + "\": saved step " +
                         std::to_string(curStepIndex) + " is not one of its " +
                         std::to_string(steps.size()) + " steps; starting again",
                     this);
        // Activate returns at once for any index of 0 or more, so the bad index has to be cleared
        // first.
        curStepIndex = -1;
        if (activateByDefault) Activate();
        return;
    }
    // The resuming work waits a frame, so OnExecuted listeners run before it. curStepIndex already
    // holds the saved step, which makes Activate a no-op from here on.
    StartRoutine(C_Resume(Prefs::GetInt(GetSavedStepStateKey())), "C_Resume");
    OnExecuted.Invoke();
}

void TutorialCycle::Activate() {
    if (curStepIndex >= 0) return;
    // Binding comes before OnActivated but listening after it, so an execution event raised by an
    // OnActivated listener is not heard.
    const bool bound = executionEvent.Initialize([this] { Execute(); }, this);
    OnActivated.Invoke();
    if (bound) {
        executionEvent.StartListening();
    } else {
        Execute();
    }
}

void TutorialCycle::Execute() {
    if (!steps.empty()) {
        curStepIndex = 0;
        StartRoutine(C_ActivateAfterOneFrame(), "C_ActivateAfterOneFrame");
    } else {
        Complete();
    }
    // A later raise of the event would otherwise send the cycle back to step 0.
    executionEvent.StopListening();
    OnExecuted.Invoke();
}

Routine TutorialCycle::C_ActivateAfterOneFrame() {
    co_await NextFrame{};
    // Read after the wait, because FastForward may have moved the index during this frame.
    const int index = curStepIndex;
    if (index < 0 || index >= static_cast<int>(steps.size())) co_return;
    TutorialStep& step = steps[index];
    // Saving precedes step.Activate because an automatic step executes inside that call and may
    // store state 1, which a later write would reset to 0.
    if (step.ShouldSaveAtActivation()) {
        Prefs::SetInt(GetStepKey(), index);
        Prefs::SetInt(GetSavedStepStateKey(), 0);
    }
    // Connected before activation for the same reason. For an automatic step, OnStepExecuted is
    // therefore raised before OnStepActivated.
    AddStepHandlers(index);
    step.Activate();
    OnStepActivated.Invoke(index);
}

void TutorialCycle::AddStepHandlers(int index) {
    TutorialStep& step = steps[index];
    stepConnections_[index].push_back(
        step.OnExecuted.Connect(this, [this] { OnStepExecutedHandler(); }));
    stepConnections_[index].push_back(
        step.OnCompleted.Connect(this, [this] { OnStepCompletedHandler(); }));
}

// Also drops the RestoreVisuals connection that C_Resume puts in the same slot.
void TutorialCycle::RemoveStepHandlers(int index) {
    stepConnections_[index].clear();
}

void TutorialCycle::OnStepExecutedHandler() {
    const int index = curStepIndex;
    if (index < 0 || index >= static_cast<int>(steps.size())) return;
    // Step 2 with OnActivationAndExecution is stored as step 2, state 0 when activated and as step
    // 2, state 1 here.
    if (steps[index].ShouldSaveAtExecution()) {
        Prefs::SetInt(GetStepKey(), index);
        Prefs::SetInt(GetSavedStepStateKey(), 1);
    }
    OnStepExecuted.Invoke(index);
}

void TutorialCycle::OnStepCompletedHandler() {
    const int index = curStepIndex;
    if (index < 0 || index >= static_cast<int>(steps.size())) return;
    // Disconnecting before the index moves keeps a repeated completion of this step from advancing
    // the cycle twice.
    RemoveStepHandlers(index);
    OnStepCompleted.Invoke(index);
    if (IsLast(index)) {
        Complete();
    } else {
        curStepIndex = index + 1;
        StartRoutine(C_ActivateAfterOneFrame(), "C_ActivateAfterOneFrame");
    }
}

void TutorialCycle::Complete() {
    if (canRestartAfterCompletion) {
        Prefs::DeleteKey(GetCompletedKey());
        Prefs::DeleteKey(GetStepKey());
        Prefs::DeleteKey(GetSavedStepStateKey());
    } else {
        // The step keys stay stored; Start looks at the completed key first, but can still resume
        // from them while a tied cycle is unfinished.
        Prefs::SetInt(GetCompletedKey(), 1);
    }
    OnCompleted.Invoke();
}

Routine TutorialCycle::C_Resume(int state) {
    co_await NextFrame{};
    const int resumed = curStepIndex;
    // Resume can execute and complete the step synchronously, so the handlers must already be
    // connected.
    AddStepHandlers(resumed);
    if (resumed > 0) {
        stepConnections_[resumed].push_back(
            steps[resumed].OnExecuted.Connect(this, [this] { RestoreVisuals(); }));
    }
    TutorialStep& step = steps[resumed];
    if (step.GetOnResumeAction() == ResumingAction::Skip) {
        curStepIndex = resumed + 1;
        if (curStepIndex < static_cast<int>(steps.size())) {
            StartRoutine(C_ActivateAfterOneFrame(), "C_ActivateAfterOneFrame");
        } else {
            Complete();
        }
    } else {
        step.Resume(state);
    }
    // The index differs if the step was skipped or completed during Resume. The activation routine
    // started then reads curStepIndex a frame later, so it picks up the step where FastForward
    // stops.
    if (curStepIndex != resumed) FastForward();
}

// Passes over steps until one leaves the index unchanged. Example: step 1 of 5 is skipped, so the
// index is 2; step 2 has SavingState::None and is completed, giving 3; step 3 saves on execution
// and is not automatic, so the loop returns and step 3 is activated next.
void TutorialCycle::FastForward() {
    const int last = static_cast<int>(steps.size()) - 1;
    while (curStepIndex <= last) {
        const int index = curStepIndex;
        Log::Info("<b>The current step is: " + std::to_string(index) + "</b>");
        TutorialStep& step = steps[index];
        switch (step.GetSavingState()) {
            case SavingState::None:
                step.Complete();
                // The cycle has no handlers on this step yet, so its completion does not advance
                // the index.
                ++curStepIndex;
                break;
            case SavingState::OnExecution:
                if (!step.AutomaticallyExecute) break;
                step.OnResumed.Invoke();
                switch (step.GetOnResumeAction()) {
                    case ResumingAction::Execute:
                        step.Execute();
                        OnStepExecutedHandler();
                        break;
                    case ResumingAction::Skip:
                        Log::Info("Should skip");
                        ++curStepIndex;
                        break;
                    case ResumingAction::ExecuteAndComplete:
                        step.Complete();
                        ++curStepIndex;
                        break;
                    case ResumingAction::None:
                        break;
                }
                break;
            case SavingState::OnActivation:
            case SavingState::OnActivationAndExecution:
                step.OnResumed.Invoke();
                switch (step.GetOnResumeAction()) {
                    case ResumingAction::Skip:
                        ++curStepIndex;
                        break;
                    case ResumingAction::ExecuteAndComplete:
                        step.Complete();
                        ++curStepIndex;
                        break;
                    case ResumingAction::Execute:
                        step.Execute();
                        // Called directly because the step's OnExecuted is not connected here, and
                        // before the increment because it reads curStepIndex.
                        OnStepExecutedHandler();
                        ++curStepIndex;
                        break;
                    case ResumingAction::None:
                        break;
                }
                break;
        }
        if (curStepIndex == index) return;
    }
    // Past the end, an index of 5 for 5 steps goes back to 4, keeping it usable as a subscript.
    curStepIndex = last;
}

// Searches backwards for the nearest earlier step that touched each visual. If step 4 is current,
// step 3 hides the pointer and step 2 highlights without clearing, the pointer stays hidden, step
// 2's highlight returns and steps 1 and 0 are not examined.
void TutorialCycle::RestoreVisuals() {
    bool highlightSettled = false;
    bool pointerSettled = false;
    for (int i = curStepIndex - 1; i >= 0 && !(highlightSettled && pointerSettled); --i) {
        TutorialStep& step = steps[i];
        if (!highlightSettled && (step.HidesHighlighter() || step.UsesHighlighter())) {
            highlightSettled = true;
            // A step that cleared its highlight on completion leaves none behind.
            if (step.UsesHighlighter() && !step.HidesHighlighter()) step.Highlight();
        }
        if (!pointerSettled && (step.HidesPointer() || step.UsesPointer())) {
            pointerSettled = true;
            if (step.UsesPointer() && !step.HidesPointer()) step.Point();
        }
    }
}

}  // namespace nw::casual
