#pragma once
// The win screen: shown when progression reports a completed level; its buttons load the next
// level or replay the current one, then hide the screen.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Button;
class UIElementGroup;

class LevelWinScreen : public Component {
public:
    // The screen.
    Ref<UIElementGroup> myUIEG;
    // Optional buttons.
    Ref<Button> nextBTN;
    Ref<Button> replayBTN;

    // Makes the set buttons interactable and shows the screen with its animation.
    void OnLevelCompleted();
    // Loads the next level, then disables the set buttons and hides the screen.
    void Next();
    // Replays the current level, then disables the set buttons and hides the screen.
    void Replay();

    // Listens to progression and to the set buttons.
    void OnEnable() override;
    // Removes the listeners added by OnEnable.
    void OnDisable() override;

private:
    void SetButtonsInteractable(bool on);

    EventConnection completedConnection_;
    EventConnection nextConnection_;
    EventConnection replayConnection_;
};

}  // namespace nw
