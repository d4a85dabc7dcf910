#pragma once
// Whether the application has the user's focus. The front end reports focus changes (window
// focus, the app going to the background, the end of a run); services that persist state on
// the way out listen to OnFocusChanged. The application starts focused.

#include "platform/core/GameEvent.h"

namespace nw {

class ApplicationFocus {
public:
    // Raised with the new state on every change (not when the state is set again unchanged).
    static inline BoolEvent OnFocusChanged;

    // Sets the state and raises OnFocusChanged when it changed.
    static void SetFocused(bool focused);
    static bool IsFocused();

    // Focused again, every run-time listener removed (tests).
    static void ResetForTesting();
};

}  // namespace nw
