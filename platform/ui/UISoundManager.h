#pragma once
// The UI's sound hook: UI code asks for its sounds here and the audio side, which the UI
// does not know, listens and plays them.

#include "platform/core/GameEvent.h"

namespace nw {

class UISoundManager {
public:
    // Asks for the click sound: raises GetClickRequested().
    static void PlayClick();
    // Raised by PlayClick; listeners with an owner are dropped once the owner is gone.
    static GameEvent& GetClickRequested();
};

}  // namespace nw
