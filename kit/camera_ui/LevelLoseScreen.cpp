#include "kit/camera_ui/LevelLoseScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

void LevelLoseScreen::OnEnable() {
    failedToken_ = ProgressManager::OnLevelFailed.AddListener(this, [this] { OnLevelFailed(); });
    if (replayBTN) replayToken_ = replayBTN->OnClick.AddListener(this, [this] { Replay(); });
}

void LevelLoseScreen::OnDisable() {
    ProgressManager::OnLevelFailed.RemoveListener(failedToken_);
    if (replayBTN) replayBTN->OnClick.RemoveListener(replayToken_);
    failedToken_ = replayToken_ = {};
}

void LevelLoseScreen::OnLevelFailed() {
    if (replayBTN) replayBTN->SetInteractable(true);
    if (myUIEG) myUIEG->Show();
}

void LevelLoseScreen::Replay() {
    ProgressManager::ReplayCurrentLevel();
    if (replayBTN) replayBTN->SetInteractable(false);
    if (myUIEG) myUIEG->Hide();
}

}  // namespace nw
