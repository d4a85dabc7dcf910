#include "game/level/LevelManager.h"

#include <limits>
#include <string>

#include "game/level/Bomb.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/core/PlayerPrefKeys.h"
#include "kit/core/ProgressManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace nw {

void LevelManager::Awake() {
    // The first manager keeps the place; a level's reload destroys the old one before the new
    // one wakes, so the new level's manager always finds it empty.
    if (!Instance) Instance = this;
}

void LevelManager::OnEnable() {
    // The progression listeners stay for the manager's life; adding them again on a later
    // enabling would reward a single win twice.
    if (!completedConnection_.IsConnected()) {
        completedConnection_ =
            ProgressManager::OnLevelCompleted.Connect(this, [this] { WonCurrentLevel(); });
        failedConnection_ =
            ProgressManager::OnLevelFailed.Connect(this, [this] { LostCurrentLevel(); });
    }
    if (winTrigger) {
        winAreaConnection_ =
            winTrigger->OnEnter.Connect(this, [this](Collider* c) { ReachedWinArea(c); });
    } else {
        Log::Warning("LevelManager on \"" + GetEntity().GetPath() + "\" has no winTrigger.");
    }
}

void LevelManager::OnDisable() {
    winAreaConnection_.Disconnect();
}

void LevelManager::Start() {
    if (levelText) {
        levelText->SetText("Level " + std::to_string(ProgressManager::GetCurrentLevelNumber()));
    }
}

bool LevelManager::IsLevelActive() const {
    return ProgressManager::IsLevelInPlay();
}

int LevelManager::GetCurrentLevel() const {
    return Prefs::GetInt(PlayerPrefKeys::CurrentLevel, 1);
}

Bomb* LevelManager::GetBomb() const {
    return bomb.Get();
}

void LevelManager::ReachedWinArea(Collider*) {
    ProgressManager::CompleteCurrentLevel();
}

void LevelManager::CloseLevel() {
    if (winTrigger) winTrigger->GetEntity().SetActive(false);
}

void LevelManager::WonCurrentLevel() {
    CloseLevel();
    // A stored number at the top of the int range stays there instead of wrapping negative.
    const int level = GetCurrentLevel();
    Prefs::SetInt(PlayerPrefKeys::CurrentLevel,
                  level < std::numeric_limits<int>::max() ? level + 1 : level);
    const int i = SceneManager::GetActiveSceneIndex();
    const int n = Engine::Get().GetSceneManager().GetSceneCountInBuildSettings();
    Prefs::SetInt(PlayerPrefKeys::LevelIndex, i < n - 1 ? i + 1 : 1);
    RewardCoins(Random::Range(100, 151));
}

void LevelManager::RewardCoins(int units) {
    ConsumablesManager* consumables = ConsumablesManager::Instance.Get();
    if (!consumables) {
        Log::Warning("LevelManager: no ConsumablesManager in the level; the " +
                     std::to_string(units) + " coins of this win are not added.");
        return;
    }
    consumables->AddUnits("coins", static_cast<float>(units), nullptr, false, false);
}

void LevelManager::LostCurrentLevel() {
    CloseLevel();
}

}  // namespace nw
