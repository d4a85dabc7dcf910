#pragma once
// Shared wait objects for frame routines, so that routines that wait again and again do not
// make a new wait each time.

#include "platform/core/Routine.h"

namespace nw {

// A process-wide cache, created on first use and never shrunk. Main thread only.
class Yielders {
public:
    // The one wait of exactly seconds (compared bit for bit) for the whole run; the
    // reference stays valid until the program ends.
    static const WaitForSeconds& GetWaitForSeconds(float seconds);
    // The one shared wait until the end of the current frame.
    static const WaitForEndOfFrame& EndOfFrame();
    // The one shared wait until the next physics step.
    static const WaitForFixedUpdate& PhysicsStepWait();
};

}  // namespace nw
