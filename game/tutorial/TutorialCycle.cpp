/*
 * Decides from a stored flag whether the level's tutorial runs, and if so gives the elements their
 * index and this cycle. From then on the trigger volumes call the elements directly, and the
 * elements keep the cycle's on-screen index up to date.
 */
#include "game/tutorial/TutorialCycle.h"

#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"

namespace nw::level_tutorial {

std::string TutorialCycle::GetKeyPrefix() {
    return "TUTORIAL_CYCLE_" + SceneManager::GetActiveSceneName();
}

std::string TutorialCycle::GetCompletedKey() {
    return GetKeyPrefix() + "_COMPLETED";
}

void TutorialCycle::OnEnable() {
    if (Prefs::GetInt(GetCompletedKey()) == 1 && !restartOnComplete) {
        isActive = false;
        return;
    }
    isActive = true;
    for (std::size_t i = 0; i < tutorialElements.size(); ++i) {
        // The handlers connected here capture the element's address, so the vector must not grow
        // or be reordered until OnDisable. The index is also part of the element's stored key.
        tutorialElements[i].Initialize(static_cast<int>(i), this);
    }
}

void TutorialCycle::OnDisable() {
    if (!isActive) return;
    for (TutorialElement& element : tutorialElements) element.Uninitialize();
}

void TutorialCycle::CompleteStep(int stepIndex) {
    if (stepIndex < 0 || stepIndex >= static_cast<int>(tutorialElements.size())) return;
    if (!isActive) return;
    tutorialElements[stepIndex].Complete(nullptr);
}

void TutorialCycle::StartStep(int stepIndex) {
    if (stepIndex < 0 || stepIndex >= static_cast<int>(tutorialElements.size())) {
        Log::Warning("LevelTutorialCycle: no tutorial element " + std::to_string(stepIndex), this);
        return;
    }
    tutorialElements[stepIndex].Show(nullptr);
}

void TutorialCycle::TutorialComplete() {
    // isActive stays true, so the elements go on working; the stored flag counts at the next
    // OnEnable.
    if (isActive) Prefs::SetInt(GetCompletedKey(), 1);
}

}  // namespace nw::level_tutorial
