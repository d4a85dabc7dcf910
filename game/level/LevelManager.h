#pragma once
// The manager of one level scene: reports whether play goes on, turns the player's arrival in
// the win area into a completed level, closes the win area when the level ends, stores the win
// counters and rewards coins on a win, shows the level number and holds the level's Bomb.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Bomb;
class Collider;
class CustomTrigger;
class Text;

class LevelManager : public Component {
public:
    // The manager of the loaded level: the first one created that is still alive.
    static inline Ref<LevelManager> Instance;

    // The win area; its layer mask selects what may enter.
    Ref<CustomTrigger> winTrigger;
    // The level's explosion component.
    Ref<Bomb> bomb;
    // Shows "Level <number>".
    Ref<Text> levelText;

    // Play is going on: true from the level's load until it is won or lost. This is
    // progression's IsLevelInPlay, the one rule every actor asks before it fails, kills, hacks
    // or rewards; it is already false when the outcome's listeners run.
    bool IsLevelActive() const;
    // The value stored under "CURRENT_LEVEL", 1 when absent.
    int GetCurrentLevel() const;
    // bomb.
    Bomb* GetBomb() const;

    // A collider accepted by the win area entered it: completes the current level.
    void ReachedWinArea(Collider* col);
    // OnLevelCompleted listener: closes the win area, stores the counters and adds
    // 100 to 150 coins.
    void WonCurrentLevel();
    // OnLevelFailed listener: closes the win area.
    void LostCurrentLevel();

    // Becomes Instance unless a live manager holds it.
    void Awake() override;
    // Listens to progression (once per manager) and to the win area.
    void OnEnable() override;
    // Stops listening to the win area.
    void OnDisable() override;
    // Shows the level number.
    void Start() override;

private:
    // Deactivates the win area, so that it cannot fire again.
    void CloseLevel();
    // Adds units of "coins" through the consumables manager.
    void RewardCoins(int units);

    // The progression listeners, added once and kept for the manager's life.
    EventConnection completedConnection_, failedConnection_;
    EventConnection winAreaConnection_;
};

}  // namespace nw
