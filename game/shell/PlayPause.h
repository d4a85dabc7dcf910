#pragma once
// Stops play while something holds it: the title overlay, the pause panel, the caught beat.
// Play is paused (time scale 0) while at least one holder holds it and runs at the normal
// scale once the last one lets go. Holders are any addresses their owners keep unique.

namespace nw {

class PlayPause {
public:
    // holder stops play until it releases; holding twice counts once.
    static void Hold(const void* holder);
    // holder lets go; releasing without holding does nothing.
    static void Release(const void* holder);
    // Some holder holds play.
    static bool IsPaused();
    // holder holds play.
    static bool IsHeldBy(const void* holder);
    // Drops every holder and restores the time scale (tests, a new run).
    static void Reset();
};

}  // namespace nw
