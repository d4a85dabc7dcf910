#pragma once
// One step of a tutorial cycle: activated, executed, completed. Activation either executes at
// once or waits for ExecutionEvent; execution highlights, points and shows the guide as set and
// waits for CompletionEvent or autoCompleteAfter seconds; completion clears what is asked.

#include <string>
#include <vector>

#include "kit/casual/ListenToEvent.h"
#include "kit/casual/ResumingAction.h"
#include "kit/casual/SavingState.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {
class Entity;
class UIRect;
}  // namespace nw

namespace nw::casual {

class TutorialStep {
public:
    // Guide text; empty for none.
    std::string guide;
    SavingState savingState = SavingState::None;
    // Execute as soon as activated.
    bool AutomaticallyExecute = true;
    // What activation waits for when not executing automatically.
    ListenToEvent ExecutionEvent;
    ResumingAction onResuming = ResumingAction::None;
    bool useHighlighter = false;
    std::vector<Ref<Entity>> gosToHighlight;
    // What the hand points at; none for no pointer.
    Ref<UIRect> pointAt;
    // Index into the guide box's positions.
    int guidePositionIndex = 0;
    // What completion clears.
    bool dehighlight = false;
    bool hidePointer = false;
    bool hideGuideBox = false;
    // Complete this long after execution when greater than 0.
    float autoCompleteAfter = 0;
    // What execution waits for before completing.
    ListenToEvent CompletionEvent;
    GameEvent OnActivate;
    GameEvent OnExecuted;
    GameEvent OnCompleted;
    GameEvent OnResumed;
    // The component that runs the step's routines (its cycle).
    Ref<Component> host;
    RoutineHandle autoCompleteEnum;

    void Initialize(Component* host);
    // Executes at once when AutomaticallyExecute (without OnActivate); else waits for
    // ExecutionEvent and raises OnActivate.
    void Activate();
    void Execute();
    void Complete();
    // Resumes the step saved in state (0 at activation, 1 at execution) on a later run.
    void Resume(int state);
    void Highlight();
    void Point();
    void ShowGuide();

    bool ShouldSaveAtActivation() const;
    bool ShouldSaveAtExecution() const;
    bool UsesHighlighter() const { return useHighlighter; }
    bool UsesPointer() const { return static_cast<bool>(pointAt); }
    bool UsesGuide() const { return !guide.empty(); }
    bool HidesHighlighter() const { return dehighlight; }
    bool HidesPointer() const { return hidePointer; }
    bool HidesGuide() const { return hideGuideBox; }
    const std::string& GetGuide() const { return guide; }
    ResumingAction GetOnResumeAction() const { return onResuming; }
    SavingState GetSavingState() const { return savingState; }

private:
    bool autoCompleteStarted_ = false;
};

}  // namespace nw::casual
