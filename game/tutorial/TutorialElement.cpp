/*
 * Connects trigger volumes to showing, hiding and completing one tutorial element. Initialize must
 * come first, since it supplies the index behind the stored key and the cycle that Show and Hide
 * depend on. The elements share the cycle's curDisplayedStepIndex: Show uses it to hide the
 * element on screen before taking its place, and Hide resets it to -1.
 */
#include "game/tutorial/TutorialElement.h"

#include "game/triggers/CustomTrigger.h"
#include "game/tutorial/TutorialCycle.h"
#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElementGroup.h"

namespace nw::level_tutorial {

namespace {

// The first UI or world-space text below entity, or empty.
std::string FirstTextIn(const Entity& entity) {
    // A UI text wins even when it is empty; a world-space mesh is looked at just when there is no
    // Text component.
    if (const Text* text = entity.GetComponentInChildren<Text>(true)) return text->GetText();
    if (const TextMesh* mesh = entity.GetComponentInChildren<TextMesh>(true)) {
        return mesh->GetText();
    }
    return {};
}

}  // namespace

TutorialElement::TutorialElement(const TutorialElement& other) {
    *this = other;
}

// The three connections are left out because their handlers capture the address of the element
// that made them. The target keeps its own connections until its next Initialize or Uninitialize.
TutorialElement& TutorialElement::operator=(const TutorialElement& other) {
    if (this == &other) return *this;
    UIEGList = other.UIEGList;
    tutorialEntities = other.tutorialEntities;
    stepTrigger = other.stepTrigger;
    completeTrigger = other.completeTrigger;
    RepeatInCycle = other.RepeatInCycle;
    RepeatOnCycleRestart = other.RepeatOnCycleRestart;
    completedThisCycle = other.completedThisCycle;
    completedInPreviousCycle = other.completedInPreviousCycle;
    myIndex = other.myIndex;
    myCycle = other.myCycle;
    return *this;
}

std::string TutorialElement::GetCompletedKey() const {
    return TutorialCycle::GetKeyPrefix() + "_STEP_" + std::to_string(myIndex) + "_COMPLETED";
}

void TutorialElement::Initialize(int index, TutorialCycle* cycle) {
    // Drops earlier connections, so initialising twice does not make one trigger entry call Show
    // twice.
    Uninitialize();
    myIndex = index;
    myCycle = cycle;
    const Object* owner = cycle;
    if (CustomTrigger* trigger = stepTrigger.Get()) {
        showConnection_ = trigger->OnEnter.Connect(owner, [this](Collider* c) { Show(c); });
        hideConnection_ = trigger->OnExit.Connect(owner, [this](Collider* c) { Hide(c); });
    }
    if (CustomTrigger* trigger = completeTrigger.Get()) {
        completeConnection_ = trigger->OnEnter.Connect(owner, [this](Collider* c) { Complete(c); });
    }
    // Needs myIndex to be set already: index 2 in a scene named "Dock" reads
    // "TUTORIAL_CYCLE_Dock_STEP_2_COMPLETED".
    completedInPreviousCycle = Prefs::GetInt(GetCompletedKey()) != 0;
}

void TutorialElement::Uninitialize() {
    showConnection_.Disconnect();
    hideConnection_.Disconnect();
    completeConnection_.Disconnect();
}

void TutorialElement::Show(Collider*) {
    TutorialCycle* cycle = myCycle.Get();
    if (!cycle) return;
    const int current = cycle->curDisplayedStepIndex;
    // The element on screen is hidden before the check for completion, so entering the volume of a
    // finished element still clears the screen.
    if (current >= 0 && current < static_cast<int>(cycle->tutorialElements.size())) {
        cycle->tutorialElements[current].Hide(nullptr);
    }
    // The two flags are tested separately. An element finished in an earlier play with
    // RepeatOnCycleRestart set and RepeatInCycle clear is shown until it is completed in this
    // play, and then no more.
    if ((completedInPreviousCycle && !RepeatOnCycleRestart) ||
        (completedThisCycle && !RepeatInCycle)) {
        return;
    }
    for (const Ref<UIElementGroup>& group : UIEGList) {
        if (UIElementGroup* g = group.Get()) g->Show();
    }
    for (const Ref<Entity>& entity : tutorialEntities) {
        if (Entity* e = entity.Get()) e->SetActive(true);
    }
    // Set after the previous element's Hide, which writes -1.
    cycle->curDisplayedStepIndex = myIndex;
    Trace::Emit(trace_events::TutorialShown, {{"scene", SceneManager::GetActiveSceneName()},
                                              {"element", myIndex},
                                              {"text", GetShownText()}});
}

std::string TutorialElement::GetShownText() const {
    for (const Ref<UIElementGroup>& group : UIEGList) {
        if (const UIElementGroup* g = group.Get()) {
            // An empty text does not end the search; the next group, and then the entities, are
            // tried.
            if (std::string text = FirstTextIn(g->GetEntity()); !text.empty()) return text;
        }
    }
    for (const Ref<Entity>& entity : tutorialEntities) {
        if (const Entity* e = entity.Get()) {
            if (std::string text = FirstTextIn(*e); !text.empty()) return text;
        }
    }
    return {};
}

void TutorialElement::Hide(Collider*) {
    TutorialCycle* cycle = myCycle.Get();
    if (!cycle) return;
    cycle->curDisplayedStepIndex = -1;
    for (const Ref<UIElementGroup>& group : UIEGList) {
        if (UIElementGroup* g = group.Get(); g && g->IsVisible()) g->Hide();
    }
    for (const Ref<Entity>& entity : tutorialEntities) {
        if (Entity* e = entity.Get()) e->SetActive(false);
    }
}

void TutorialElement::Complete(Collider*) {
    Hide(nullptr);
    // completedInPreviousCycle is left as it was, so for the rest of this play the new completion
    // is judged by RepeatInCycle. The stored value is read at the next Initialize.
    completedThisCycle = true;
    Prefs::SetInt(GetCompletedKey(), 1);
    if (myCycle.Get()) {
        Trace::Emit(trace_events::TutorialCompleted,
                    {{"scene", SceneManager::GetActiveSceneName()}, {"element", myIndex}});
    }
}

}  // namespace nw::level_tutorial
