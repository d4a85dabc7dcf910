#pragma once
// The game's lose screen: when progression reports a failed level it replays the level by
// itself one second (game time) later, without showing the screen. Its replay button replays
// at once. (The kit has a lose screen of the same name that shows itself instead; this one is
// registered for level data as "GameLevelLoseScreen".)

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class UIElementGroup;

namespace game {

class LevelLoseScreen : public Component {
public:
    // Seconds of game time between a failure and the replay.
    static constexpr float kReplayDelay = 1.0f;

    // The screen (left as it is).
    Ref<UIElementGroup> myUIEG;
    // Optional replay button.
    Ref<Button> replayBTN;

    // Makes the replay button interactable and schedules one Replay kReplayDelay from now (a
    // pending one is cancelled first).
    void OnLevelFailed();
    // Replays the current level.
    void Replay();

    // Listens to progression and to the replay button.
    void OnEnable() override;
    // Removes the listeners added by OnEnable.
    void OnDisable() override;

private:
    ListenerToken failedToken_;
    ListenerToken replayToken_;
};

}  // namespace game
}  // namespace nw
