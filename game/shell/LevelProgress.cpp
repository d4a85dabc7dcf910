/*
 * The furthest level is the larger of two stored numbers, and both card states and replays are
 * judged against it. PlayLevel checks the request, secures the furthest number, then moves the
 * progression to the chosen level and loads it.
 */
#include "game/shell/LevelProgress.h"

#include <algorithm>

#include "game/shell/PlayPause.h"
#include "kit/core/ProgressManager.h"
#include "platform/prefs/Prefs.h"

namespace nw {

int LevelProgress::GetFurthestLevel() {
    const int stored = Prefs::GetInt(ProgressManager::LevelNumberKey, 1);
    const int kept = Prefs::GetInt(FurthestLevelKey, 1);
    return std::max({1, stored, kept});
}

LevelProgress::CardState LevelProgress::GetCardState(int level) {
    const int furthest = GetFurthestLevel();
    if (level < furthest) return CardState::Completed;
    if (level == furthest) return CardState::Open;
    return CardState::Locked;
}

bool LevelProgress::PlayLevel(int level) {
    if (level < 1 || level > ProgressManager::totalLevelsCount) return false;
    if (GetCardState(level) == CardState::Locked) return false;
    const int furthest = GetFurthestLevel();
    // Must precede the save below: with furthest 7 and level 3, 7 is kept first, so
    // GetFurthestLevel still gives 7 once 3 is stored.
    if (level < furthest) Prefs::SetInt(FurthestLevelKey, furthest);
    ProgressManager::curLevelNumber = level;
    ProgressManager::CalculateCurrentLevelBuildIndex();
    ProgressManager::SaveCurrentLevelNumber(level);
    // The scene transition runs on game time.
    PlayPause::Reset();
    ProgressManager::LoadCurrentLevel();
    return true;
}

}  // namespace nw
