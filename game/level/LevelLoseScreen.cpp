#include "game/level/LevelLoseScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"

namespace nw::game {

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
    CancelInvoke("Replay");
    Invoke("Replay", kReplayDelay);
}

void LevelLoseScreen::Replay() {
    ProgressManager::ReplayCurrentLevel();
}

}  // namespace nw::game
