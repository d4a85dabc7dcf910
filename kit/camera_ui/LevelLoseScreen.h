#pragma once
// The kit's lose screen: shown when progression reports a failed level; its replay button
// replays the level and hides the screen.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class UIElementGroup;

class LevelLoseScreen : public Component {
public:
    // The screen.
    Ref<UIElementGroup> myUIEG;
    // Optional replay button.
    Ref<Button> replayBTN;

    // Makes the replay button interactable and shows the screen with its animation.
    virtual void OnLevelFailed();
    // Replays the current level, then disables the replay button and hides the screen.
    virtual void Replay();

    // Listens to progression and to the replay button.
    void OnEnable() override;
    // Removes the listeners added by OnEnable.
    void OnDisable() override;

private:
    EventConnection failedConnection_;
    EventConnection replayConnection_;
};

}  // namespace nw
