/*
 * Shows the win screen on the completion event and leaves it by one of two routes, next or replay.
 * The connections exist only between OnEnable and OnDisable, so a level completed while the
 * component is disabled does not bring the screen up.
 */
#include "kit/camera_ui/LevelWinScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

void LevelWinScreen::OnEnable() {
    completedConnection_ =
        ProgressManager::OnLevelCompleted.Connect(this, [this] { OnLevelCompleted(); });
    if (nextBTN) nextConnection_ = nextBTN->OnClick.Connect(this, [this] { Next(); });
    if (replayBTN) replayConnection_ = replayBTN->OnClick.Connect(this, [this] { Replay(); });
}

void LevelWinScreen::OnDisable() {
    completedConnection_.Disconnect();
    nextConnection_.Disconnect();
    replayConnection_.Disconnect();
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
    // Both buttons go off together, so choosing one route also closes the other until the next
    // completed level.
    SetButtonsInteractable(false);
    if (myUIEG) myUIEG->Hide();
}

void LevelWinScreen::Replay() {
    ProgressManager::ReplayCurrentLevel();
    SetButtonsInteractable(false);
    if (myUIEG) myUIEG->Hide();
}

}  // namespace nw
