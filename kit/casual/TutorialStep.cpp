/*
 * Shows one piece of guidance and reports its progress through events that the owning cycle
 * listens to. Activate leads to Execute, directly or through ExecutionEvent; Execute arms
 * CompletionEvent and an optional timer, either of which leads to Complete. Initialize must come
 * first, since without a host no timer starts. The highlighter and guide box are shared instances
 * looked up at each use, so a scene may lack them.
 */
#include "kit/casual/TutorialStep.h"

#include "kit/casual/GuideBox.h"
#include "kit/casual/Highlighter.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/ui/UIRect.h"

namespace nw::casual {

namespace {

// Runs on the step's host, which owns the step, so the step outlives the routine.
Routine AutoComplete(TutorialStep* step, float seconds) {
    co_await Yielders::GetWaitForSeconds(seconds);
    step->Complete();
}

}  // namespace

void TutorialStep::Initialize(Component* owner) {
    host = owner;
}

void TutorialStep::Activate() {
    if (AutomaticallyExecute) {
        Execute();
        return;
    }
    ExecutionEvent.Initialize([this] { Execute(); }, host.Get());
    // Listening starts before OnActivate is raised, so an execution event triggered by one of its
    // listeners is heard.
    ExecutionEvent.StartListening();
    OnActivate.Invoke();
}

void TutorialStep::Execute() {
    // Armed before OnExecuted is raised, so a listener that triggers completion at once is not
    // missed.
    CompletionEvent.Initialize([this] { Complete(); }, host.Get());
    CompletionEvent.StartListening();
    if (autoCompleteAfter > 0) {
        if (Component* owner = host.Get()) {
            // Executing again restarts the delay instead of leaving two timers running.
            owner->StopRoutine(autoCompleteEnum);
            autoCompleteEnum = owner->StartRoutine(AutoComplete(this, autoCompleteAfter),
                                                   "TutorialStepAutoComplete");
            autoCompleteStarted_ = true;
        }
    }
    if (useHighlighter) Highlight();
    if (pointAt) Point();
    if (!guide.empty()) ShowGuide();
    ExecutionEvent.StopListening();
    OnExecuted.Invoke();
}

// The cycle also calls this on steps it passes over without executing, so it must work with no
// timer and nothing connected. Visuals are cleared before OnCompleted lets the cycle move on.
void TutorialStep::Complete() {
    if (dehighlight) {
        if (Highlighter* highlighter = Highlighter::Instance.Get()) highlighter->Dehighlight();
    }
    if (hidePointer) {
        if (Highlighter* highlighter = Highlighter::Instance.Get()) highlighter->HideHand();
    }
    if (hideGuideBox) {
        if (GuideBox* box = GuideBox::Instance.Get()) box->HideGuide();
    }
    CompletionEvent.StopListening();
    if (autoCompleteStarted_) {
        if (Component* owner = host.Get()) owner->StopRoutine(autoCompleteEnum);
        autoCompleteStarted_ = false;
    }
    OnCompleted.Invoke();
}

// ExecuteAndComplete wins over any state; otherwise state 1 or Execute executes, and state 0
// activates, which may wait for ExecutionEvent again. With onResuming None, another state only
// raises OnResumed.
void TutorialStep::Resume(int state) {
    OnResumed.Invoke();
    if (onResuming == ResumingAction::ExecuteAndComplete) {
        Execute();
        Complete();
    } else if (state == 1 || onResuming == ResumingAction::Execute) {
        Execute();
    } else if (state == 0) {
        Activate();
    }
}

// Also called by the cycle to bring back an earlier step's highlight.
void TutorialStep::Highlight() {
    if (Highlighter* highlighter = Highlighter::Instance.Get()) {
        highlighter->HighlightUIObjects(gosToHighlight);
    } else {
        Log::Warning("TutorialStep: no Highlighter in the scene to highlight with");
    }
}

void TutorialStep::Point() {
    if (Highlighter* highlighter = Highlighter::Instance.Get()) {
        highlighter->ShowHand(pointAt.Get());
    } else {
        Log::Warning("TutorialStep: no Highlighter in the scene to point with");
    }
}

void TutorialStep::ShowGuide() {
    if (GuideBox* box = GuideBox::Instance.Get()) {
        box->ShowGuide(guide, guidePositionIndex);
    } else {
        Log::Warning("TutorialStep: no GuideBox in the scene to show \"" + guide + "\"");
    }
}

bool TutorialStep::ShouldSaveAtActivation() const {
    return savingState == SavingState::OnActivation ||
           savingState == SavingState::OnActivationAndExecution;
}

bool TutorialStep::ShouldSaveAtExecution() const {
    return savingState == SavingState::OnExecution ||
           savingState == SavingState::OnActivationAndExecution;
}

}  // namespace nw::casual
