#pragma once
// What the game asks of the application around it, and the system's back action: a quit
// request the front end honours after the frame, whether this build may quit from a menu
// (desktop builds may; phones leave through the system), and the back key (Escape on a
// desktop, the back key on Android) as one press per frame. Main thread only.

namespace nw {

class Application {
public:
    // Asks the front end to end the run after the current frame.
    static void RequestQuit();
    // A quit was requested and not yet taken back by a reset.
    static bool IsQuitRequested();
    // Set by the front end: the game may offer a Quit button.
    static void SetCanQuit(bool canQuit);
    static bool CanQuit();
    // The front end saw the back key; the press counts in the next frame that begins.
    static void PressBack();
    // The back key went down for the current frame.
    static bool IsBackPressed();
    // Engine, at the start of every frame: a waiting back press becomes this frame's.
    static void BeginFrame();
    // Back to the start state (tests and a new run).
    static void Reset();
};

}  // namespace nw
