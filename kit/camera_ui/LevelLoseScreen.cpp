/*
 * Ties the failure event and the replay click to this screen while the component is enabled; the
 * button is switched on before each showing and off once a replay has been requested.
 */
#include "kit/camera_ui/LevelLoseScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

void LevelLoseScreen::OnEnable() {
    failedConnection_ = ProgressManager::OnLevelFailed.Connect(this, [this] { OnLevelFailed(); });
    // Without a button this connection is simply never made, and the screen still shows on
    // failure.
    if (replayBTN) replayConnection_ = replayBTN->OnClick.Connect(this, [this] { Replay(); });
}

void LevelLoseScreen::OnDisable() {
    failedConnection_.Disconnect();
    replayConnection_.Disconnect();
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
