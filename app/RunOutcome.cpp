#include "app/RunOutcome.h"

#include "kit/core/ProgressManager.h"

namespace nw {

RunOutcome::RunOutcome() {
    completed_ = ProgressManager::OnLevelCompleted.AddListener([this] { Set(Kind::Won); });
    gameCompleted_ = ProgressManager::OnGameCompleted.AddListener([this] { Set(Kind::Won); });
    failed_ = ProgressManager::OnLevelFailed.AddListener([this] { Set(Kind::Lost); });
}

RunOutcome::~RunOutcome() {
    ProgressManager::OnLevelCompleted.RemoveListener(completed_);
    ProgressManager::OnGameCompleted.RemoveListener(gameCompleted_);
    ProgressManager::OnLevelFailed.RemoveListener(failed_);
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
