/*
 * Schedules Replay by its name after a failure, dropping a pending call first so that failures
 * don't stack up replays.
 */
#include "game/level/LevelLoseScreen.h"

#include "kit/core/ProgressManager.h"
#include "platform/ui/Button.h"

namespace nw::game {

void LevelLoseScreen::OnLevelFailed() {
    if (replayBTN) replayBTN->SetInteractable(true);
    CancelInvoke("Replay");
    Invoke("Replay", kReplayDelay);
}

void LevelLoseScreen::Replay() {
    ProgressManager::ReplayCurrentLevel();
}

}  // namespace nw::game
