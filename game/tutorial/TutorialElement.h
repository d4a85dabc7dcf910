#pragma once
// One element of the level's tutorial: UI groups shown and entities activated while the player
// stands in the step trigger volume, hidden when he leaves it, and marked done (for this play and
// in the preference store, per level scene) when he enters the completion trigger volume.

#include <vector>

#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {
class Collider;
class CustomTrigger;
class Entity;
class UIElementGroup;
}  // namespace nw

namespace nw::level_tutorial {

class TutorialCycle;

class TutorialElement {
public:
    // The UI shown for this element.
    std::vector<Ref<UIElementGroup>> UIEGList;
    // Entities activated for this element.
    std::vector<Ref<Entity>> tutorialEntities;
    // Entering shows the element, leaving hides it.
    Ref<CustomTrigger> stepTrigger;
    // Entering completes the element.
    Ref<CustomTrigger> completeTrigger;
    // Show again after being completed in this play.
    bool RepeatInCycle = false;
    // Show again after being completed in an earlier play.
    bool RepeatOnCycleRestart = false;
    bool completedThisCycle = false;
    bool completedInPreviousCycle = false;
    int myIndex = 0;
    Ref<TutorialCycle> myCycle;

    // Stores index and cycle, listens to the triggers and reads the stored completion.
    void Initialize(int index, TutorialCycle* cycle);
    // Stops listening to the triggers.
    void Uninitialize();
    // Hides the element on screen, then shows this one unless it is done and does not repeat.
    void Show(Collider* collider);
    void Hide(Collider* collider);
    // Hides the element and marks it done, in this play and in the preference store.
    void Complete(Collider* collider);

    // "TUTORIAL_CYCLE_<scene>_STEP_<index>_COMPLETED" for the active scene.
    std::string GetCompletedKey() const;
    // The first text among its UI groups, then its entities (UI or world-space); empty if none.
    std::string GetShownText() const;

    TutorialElement() = default;
    // Copies carry the level data, never the listening.
    TutorialElement(const TutorialElement& other);
    TutorialElement& operator=(const TutorialElement& other);

private:
    EventConnection showConnection_;
    EventConnection hideConnection_;
    EventConnection completeConnection_;
};

}  // namespace nw::level_tutorial
