#pragma once
// The level's own tutorial (a class of the same name as the casual kit's cycle, in its own
// namespace and registered as "LevelTutorialCycle"): an ordered list of tutorial elements
// driven by trigger volumes, at most one on screen. Completion is stored per level scene:
// "TUTORIAL_CYCLE_<scene>_COMPLETED" for the whole tutorial and
// "TUTORIAL_CYCLE_<scene>_STEP_<index>_COMPLETED" per element.

#include <string>
#include <vector>

#include "game/tutorial/TutorialElement.h"
#include "platform/core/Component.h"

namespace nw::level_tutorial {

class TutorialCycle : public Component {
public:
    // Run even when the level's tutorial is stored as complete.
    bool restartOnComplete = false;
    std::vector<TutorialElement> tutorialElements;
    // The element on screen, -1 for none.
    int curDisplayedStepIndex = -1;
    bool isActive = false;

    // Completes element stepIndex when the cycle is active (an index past the end is ignored).
    void CompleteStep(int stepIndex);
    // Shows element stepIndex (a caller must pass a valid index; others are logged).
    void StartStep(int stepIndex);
    // Stores the level's tutorial as complete when the cycle is active.
    void TutorialComplete();

    // "TUTORIAL_CYCLE_<scene>_COMPLETED" for the active scene.
    static std::string GetCompletedKey();
    // The prefix of every key of the active scene: "TUTORIAL_CYCLE_<scene>".
    static std::string GetKeyPrefix();

    // Stays inactive when the level's tutorial is done (unless restartOnComplete); else
    // initialises every element.
    void OnEnable() override;
    // Uninitialises the elements of an active cycle.
    void OnDisable() override;
};

}  // namespace nw::level_tutorial
