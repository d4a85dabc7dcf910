#include "kit/camera_ui/LevelWinScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

void LevelWinScreen::OnEnable() {
    completedToken_ =
        ProgressManager::OnLevelCompleted.AddListener(this, [this] { OnLevelCompleted(); });
    if (nextBTN) nextToken_ = nextBTN->OnClick.AddListener(this, [this] { Next(); });
    if (replayBTN) replayToken_ = replayBTN->OnClick.AddListener(this, [this] { Replay(); });
}

void LevelWinScreen::OnDisable() {
    ProgressManager::OnLevelCompleted.RemoveListener(completedToken_);
    if (nextBTN) nextBTN->OnClick.RemoveListener(nextToken_);
    if (replayBTN) replayBTN->OnClick.RemoveListener(replayToken_);
    completedToken_ = nextToken_ = replayToken_ = {};
}

void LevelWinScreen::SetButtonsInteractable(bool on) {
    if (nextBTN) nextBTN->SetInteractable(on);
    if (replayBTN) replayBTN->SetInteractable(on);
}

void LevelWinScreen::OnLevelCompleted() {
    SetButtonsInteractable(true);
    if (myUIEG) myUIEG->Show();
}

void LevelWinScreen::Next() {
    ProgressManager::LoadNextLevel();
    SetButtonsInteractable(false);
    if (myUIEG) myUIEG->Hide();
}

void LevelWinScreen::Replay() {
    ProgressManager::ReplayCurrentLevel();
    SetButtonsInteractable(false);
    if (myUIEG) myUIEG->Hide();
}

}  // namespace nw
