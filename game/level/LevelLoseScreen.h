#pragma once
// The game's lose screen: when progression reports a failed level it replays the level by
// itself one second (game time) later, without showing the screen. Its replay button replays
// at once. (The kit has a lose screen of the same name that shows itself instead; this one is
// registered for level data as "GameLevelLoseScreen".)

#include "kit/camera_ui/LevelLoseScreen.h"

namespace nw::game {

// Same fields and subscriptions as the kit's screen (myUIEG is left as it is).
class LevelLoseScreen : public nw::LevelLoseScreen {
public:
    // Seconds of game time between a failure and the replay.
    static constexpr float kReplayDelay = 1.0f;

    // Makes the replay button interactable and schedules one Replay kReplayDelay from now (a
    // pending one is cancelled first).
    void OnLevelFailed() override;
    // Replays the current level.
    void Replay() override;
};

}  // namespace nw::game
