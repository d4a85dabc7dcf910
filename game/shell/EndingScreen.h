#pragma once
// The ending: when the last level scene is won, "All levels cleared" shows over the win screen
// with the coins the player has earned. Its button goes on as the progression is set: into
// the loop of levels when levels loop (the next level), otherwise the last level again.

#include "game/shell/ButtonClicks.h"
#include "platform/core/Component.h"
#include "platform/core/EventConnection.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class Entity;
class Text;

class EndingScreen : public Component {
public:
    // The panel (inactive until the ending).
    Ref<Entity> panel;
    // Shows "Coins earned: N".
    Ref<Text> coinsText;
    // Goes on after the ending; its label reads "Play on" or "Play again".
    Ref<Button> continueButton;
    Ref<Text> continueLabel;

    // The level being played is the last level scene of the build list.
    static bool IsLastLevelScene();
    // The wallet's coins, as shown.
    static int GetCoinsEarned();

    // Shows the ending with the coins.
    void Show();
    // Goes on: the next level when levels loop, the current one again otherwise.
    void Continue();
    bool IsShowing() const;

    void Awake() override;
    // Listens to the progression's completed-level and completed-game events.
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the coins shown up to date while the ending shows.
    void Update() override;

private:
    void OnCompleted();
    void RefreshCoins();

    EventConnection completedConnection_, gameCompletedConnection_;
    ButtonClicks clicks_;
};

}  // namespace nw
