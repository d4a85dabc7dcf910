/*
 * Latches the first progression event it hears as the run's outcome and translates that into an
 * exit status.
 */
#include "app/RunOutcome.h"

#include "kit/core/ProgressManager.h"

namespace nw {

RunOutcome::RunOutcome() {
    completed_ = ProgressManager::OnLevelCompleted.Connect([this] { Set(Kind::Won); });
    // Finishing the game is a win too; if it follows a level's win, Set ignores it.
    gameCompleted_ = ProgressManager::OnGameCompleted.Connect([this] { Set(Kind::Won); });
    failed_ = ProgressManager::OnLevelFailed.Connect([this] { Set(Kind::Lost); });
}

int RunOutcome::GetExitStatus() const {
    switch (kind_) {
        case Kind::Won:
            return kWonStatus;
        case Kind::Lost:
            return kLostStatus;
        case Kind::None:
            break;
    }
    return kTimeUpStatus;
}

}  // namespace nw
